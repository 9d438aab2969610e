/*
 * Checks the record format in both directions. FormatRecord must give the exact bytes for a list
 * of fields, RecordReader must split bytes back into fields of kind text, number or empty, and
 * records written by one must read back equal through the other. The reader is asked for a fixed
 * number of fields per call and reports whether the record held them all.
 */
#include "bank/record_file.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace vorn {
namespace {

using Kind = FieldValue::Kind;

// Shorthands for expected fields. Number takes the number's text in the form the reader gives it,
// for example "-3.5" for the bytes "-3.50".
FieldValue Text(std::string t) { return FieldValue::MakeText(std::move(t)); }
FieldValue Number(const char* t) { return {Kind::Number, t}; }
FieldValue Empty() { return FieldValue::MakeEmpty(); }

TEST(RecordWriter, WritesTheExactBytes) {
    struct Case {
        std::vector<FieldValue> fields;
        std::string bytes;
    };
    // Text is quoted, numbers are bare, an empty field is nothing between commas, and every record
    // ends in CR LF. A quote inside text is written unchanged, and a character code page 936
    // cannot hold is written as "?".
    const Case cases[] = {
        {{Text("稀土矿在我国的："), Text("稀土"), Text("xtkzwgd")},
         EncodeCp936("\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"") + "\r\n"},
        {{Number("3"), Number("7"), Number("10"), Number("10"), Number("0"), Number("0")},
         "3,7,10,10,0,0\r\n"},
        {{Text("q"), Empty(), Empty()}, "\"q\",,\r\n"},
        {{Text("a,b"), Number("42")}, "\"a,b\",42\r\n"},
        {{Text("say \"hi\"")}, "\"say \"hi\"\"\r\n"},
        {{Text("😀")}, "\"?\"\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRecord(c.fields), c.bytes);
}

// Collects fields until the input ends or a call returns false. The fields of that last, short
// call are kept too, so a cut record shows its fields followed by Empty values.
std::vector<FieldValue> ReadAll(const std::string& bytes, std::size_t perRecord) {
    RecordReader reader(bytes);
    std::vector<FieldValue> all;
    std::vector<FieldValue> fields;
    while (!reader.AtEnd()) {
        const bool whole = reader.ReadFields(perRecord, fields);
        all.insert(all.end(), fields.begin(), fields.end());
        if (!whole) break;
    }
    return all;
}

TEST(RecordReader, ReadsFieldsOfEveryKind) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t perRecord;
        std::vector<FieldValue> expected;
    };
    // By these cases a field ends at its closing quote and anything after it up to the comma is
    // dropped, so a doubled quote is no escape. A bare field that is a plain decimal becomes a
    // normalized number, and anything else stays text.
    const Case cases[] = {
        {"quoted with comma", "\"a,b\",\"c\"\r\n", 2, {Text("a,b"), Text("c")}},
        {"leading spaces skipped", "  \"a\",   b  \r\n", 2, {Text("a"), Text("b")}},
        {"bare number", "42,-3.50\r\n", 2, {Number("42"), Number("-3.5")}},
        {"plain decimal form",
         "+007,000,.5,5.\r\n",
         4,
         {Number("7"), Number("0"), Number("0.5"), Number("5")}},
        {"bare text", "abc,1e5,1.2.3\r\n", 3, {Text("abc"), Text("1e5"), Text("1.2.3")}},
        {"empty fields", "\"q\",\r\n,\r\n", 2, {Text("q"), Empty(), Empty(), Empty()}},
        {"fields continue across lines", "\"a\"\r\n\"b\"\r\n", 2, {Text("a"), Text("b")}},
        {"lone LF and lone CR",
         "\"a\",\"b\"\n\"c\",\"d\"\r\"e\",\"f\"",
         2,
         {Text("a"), Text("b"), Text("c"), Text("d"), Text("e"), Text("f")}},
        {"quote cuts the text", "\"say \"hi\"\",\"x\"\r\n", 2, {Text("say "), Text("x")}},
        {"quote inside a bare field", "ab\"c,d\r\n", 2, {Text("ab\"c"), Text("d")}},
        {"unterminated quote takes the rest", "\"abc\r\ndef", 1, {Text("abc\r\ndef")}},
        {"garbage after closing quote", "\"a\"xyz,\"b\"\r\n", 2, {Text("a"), Text("b")}},
        {"decoded from code page 936",
         "\"\xD6\xD0\xB9\xFA\",\"\x81\"\r\n",
         2,
         {Text("中国"), Text("\xEF\xBF\xBD")}},
        {"NUL bytes kept", std::string("\"a\0b\"\r\n", 7), 1, {Text(std::string("a\0b", 3))}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes, c.perRecord), c.expected) << c.name;
    }
}

TEST(RecordReader, ReadingPastTheEndIsAnError) {
    RecordReader reader("\"a\",\"b\"\r\n");
    std::vector<FieldValue> fields;
    EXPECT_TRUE(reader.ReadFields(2, fields));
    EXPECT_TRUE(reader.AtEnd());
    // Asking for another record once the input is used up returns false.
    EXPECT_FALSE(reader.ReadFields(1, fields));

    RecordReader cut("\"a\",\"b\"\r\n\"c\"\r\n");
    EXPECT_TRUE(cut.ReadFields(2, fields));
    // The second record holds one field where two are asked for. The call returns false and leaves
    // Text("c") followed by one Empty for the missing field.
    EXPECT_FALSE(cut.ReadFields(2, fields));
    EXPECT_EQ(fields, (std::vector<FieldValue>{Text("c"), Empty()}));
}

TEST(RecordFormat, WrittenRecordsReadBackWithTheirKinds) {
    const std::vector<FieldValue> record = {Text("中国的首都，是哪里？"), Number("42"), Empty(),
                                            Text("地图NPC"), Number("-0.25")};
    // Two copies back to back check that the reader stops exactly at the CR LF between records and
    // then reports the end.
    const std::string bytes = FormatRecord(record) + FormatRecord(record);
    RecordReader reader(bytes);
    std::vector<FieldValue> fields;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.ReadFields(record.size(), fields));
        EXPECT_EQ(fields, record);
    }
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace vorn
