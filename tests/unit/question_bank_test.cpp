/*
 * Tests loading and appending question banks on files in temporary folders, and the joining of
 * text columns. LoadData reads records of quoted, comma-separated fields into rows of question,
 * answer and initials, and reports the row count in a status text. AppendRecord adds one
 * CP936-encoded record ending in CRLF, and a reload must give the earlier rows unchanged plus the
 * new one. Rows(bank) turns a loaded bank into triples, so expected rows can be written as brace
 * lists.
 */
#include "bank/question_bank.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bank/record_file.h"
#include "bank/text_column.h"
#include "bank_rows.h"
#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::Row;
using testing::Rows;
using testing::TempFolder;

// Builds one three-field record with FormatRecord, so the expected bytes of a load case are
// written as a bank file would hold them.
std::string BankLine(const char* q, const char* a, const char* i) {
    return FormatRecord(
        {FieldValue::MakeText(q), FieldValue::MakeText(a), FieldValue::MakeText(i)});
}

// Each case gives the file bytes and the rows expected. A short last record is padded with empty
// fields, a trailing empty line adds an empty row, a lone CR or LF ends a record, a file of only
// line ends gives one empty row, an unclosed quote keeps the line ends inside its field, and an
// invalid byte becomes U+FFFD (EF BF BD) while 0x7F stays.
TEST(LoadData, LoadsRowsAndReportsTheCount) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"complete records",
         BankLine("稀土矿在我国的：", "稀土", "xtkzwgd") + BankLine("地图NPC", "a,b", "dtNPC"),
         {{"稀土矿在我国的：", "稀土", "xtkzwgd"}, {"地图NPC", "a,b", "dtNPC"}}},
        {"last record cut short",
         BankLine("q", "a", "i") + "\"q2\",\"a2\"",
         {{"q", "a", "i"}, {"q2", "a2", ""}}},
        {"extra empty line", BankLine("q", "a", "i") + "\r\n", {{"q", "a", "i"}, {"", "", ""}}},
        {"bare number and empty field", "42,,\"x\"\r\n", {{"42", "", "x"}}},
        {"lone line ends",
         "\"a\",\"b\",\"c\"\r\"d\",\"e\",\"f\"\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"only line ends", "\r\n\r\n\n", {{"", "", ""}}},
        {"unterminated quote",
         "\"q\",\"a\",\"unfinished\r\nmore",
         {{"q", "a", "unfinished\r\nmore"}}},
        {"invalid bytes",
         "\"\x81\x7F\x81\",\"a\",\"i\"\r\n",
         {{"\xEF\xBF\xBD\x7F\xEF\xBF\xBD", "a", "i"}}},
    };
    // A fresh folder per case keeps each file apart from the last case's file.
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("vorn.dat", c.bytes);
        QuestionBank bank;
        std::string status;
        EXPECT_TRUE(LoadData(path, bank, status)) << c.name;
        EXPECT_EQ(Rows(bank), c.rows) << c.name;
        // The status must be LoadedText of the row count, so an empty file reports zero rows.
        EXPECT_EQ(status, LoadedText(static_cast<RowNumber>(c.rows.size()))) << c.name;
    }
}

// Besides the exact texts, a failed load must empty the bank: it holds one stale row before
// LoadData and none after.
TEST(LoadData, StatusTextsAreExact) {
    EXPECT_EQ(
        LoadedText(500),
        "题库文件载入完成，可以开始答题。题目数量：500\n关键字长度3字符，拼音长度7字符(可调)。");
    TempFolder folder;
    QuestionBank bank;
    bank.AppendRow("stale", "row", "");
    std::string status;
    EXPECT_FALSE(LoadData(folder.Path("missing.dat"), bank, status));
    EXPECT_EQ(status, "无法读取题库文件，请重新下载并安装本软件！");
    EXPECT_EQ(bank.QuestionCount(), 0u);
}

// Row numbers run from 1: with count 100123 the last record written is "q100122" and sits at row
// 100123, while rows 0 and 100124 give the empty string.
TEST(LoadData, LoadsMoreThanAHundredThousandRecords) {
    TempFolder folder;
    std::string bytes;
    const int count = 100'123;
    for (int i = 0; i < count; ++i) bytes += "\"q" + std::to_string(i) + "\",\"a\",\"q\"\r\n";
    const std::string path = folder.Write("vorn.dat", bytes);
    QuestionBank bank;
    std::string status;
    ASSERT_TRUE(LoadData(path, bank, status));
    EXPECT_EQ(bank.QuestionCount(), static_cast<RowNumber>(count));
    EXPECT_EQ(bank.Questions(count), "q" + std::to_string(count - 1));
    EXPECT_EQ(bank.Questions(0), "");
    EXPECT_EQ(bank.Questions(count + 1), "");
}

// The first append creates the missing file. An empty third field is written as nothing after the
// last comma, not as a quoted empty string, and the expected text goes through EncodeCp936 because
// the file holds CP936 bytes.
TEST(AppendRecord, AppendsOneRecordInItsExactForm) {
    TempFolder folder;
    const std::string path = folder.Path("vorn.dat");
    ASSERT_TRUE(AppendRecord(path, "稀土矿在我国的：", "稀土", "xtkzwgd"));
    ASSERT_TRUE(AppendRecord(path, "，", "是", ""));
    EXPECT_EQ(folder.Read("vorn.dat"),
              EncodeCp936("\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n\"，\",\"是\",\r\n"));
}

// A last line without a line end gets a CRLF before the new record; a last line already ending in
// a lone LF or CR keeps it and gains no second end; an empty file gets the record alone.
TEST(AppendRecord, StartsANewLineAfterAHandEditedLastLine) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"\"q\",\"a\",\"i\"", "\"q\",\"a\",\"i\"\r\n\"x\",\"y\",\"z\"\r\n"},
        {"\"q\",\"a\",\"i\"\n", "\"q\",\"a\",\"i\"\n\"x\",\"y\",\"z\"\r\n"},
        {"\"q\",\"a\",\"i\"\r", "\"q\",\"a\",\"i\"\r\"x\",\"y\",\"z\"\r\n"},
        {"", "\"x\",\"y\",\"z\"\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("vorn.dat", c.before);
        ASSERT_TRUE(AppendRecord(path, "x", "y", "z"));
        EXPECT_EQ(folder.Read("vorn.dat"), c.after);
        QuestionBank bank;
        std::string status;
        // The load result is not checked here; the last row's question being "x" is what matters.
        LoadData(path, bank, status);
        EXPECT_EQ(bank.Questions(bank.QuestionCount()), "x");
    }
}

// However the last record of a bank stops short, the rows already there read as before the
// append, and the record appended is one whole row after them.
TEST(AppendRecord, KeepsTheRowsThereWhereverTheLastRecordStops) {
    // Each ending leaves a partial record or stray bytes at the end of the file; whatever
    // AppendRecord writes before the record, the earlier rows must load as they did before it.
    const char* const endings[] = {
        "\"q\",\"a\",\"i\",",          // a comma after the third field, no line end
        "\"q\",\"a\",\"i\" ,",         // the same after a space
        "\"q\",\"a\",\"i\",,",         // one more field begun
        "\"q\",\"a\"\r\n",             // two fields and a line end
        "\"q\",\"a\"",                 // two fields
        "\"q\",",                      // a comma after the first field
        "\"q\",\"a\",\"i",             // a quote never closed
        "\"q\",\"a\",\"i\"\r\n\"r\"",  // a second record of one field
        "\"q\",\"a\",\"i\"\r\n  ",     // spaces after the last line end
        "\"q\",\"a\",\"i\"\r",         // a lone CR
    };
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        TempFolder folder;
        const std::string path = folder.Write("vorn.dat", ending);
        QuestionBank before;
        std::string status;
        // The rows before the append are taken from a real load, so the test holds whatever
        // LoadData makes of each ending.
        ASSERT_TRUE(LoadData(path, before, status));
        ASSERT_TRUE(AppendRecord(path, "x", "y", "z"));
        QuestionBank after;
        ASSERT_TRUE(LoadData(path, after, status));
        std::vector<testing::Row> expected = testing::Rows(before);
        expected.push_back({"x", "y", "z"});
        EXPECT_EQ(testing::Rows(after), expected);
        const std::string bytes = folder.Read("vorn.dat");
        // 13 is the length of "x","y","z" with its CRLF: three quoted one-letter fields of 3
        // bytes, two commas and 2 line-end bytes, so the file must end with exactly that record.
        EXPECT_EQ(bytes.substr(bytes.size() - 13), "\"x\",\"y\",\"z\"\r\n");
    }
}

// Appending one column's rows to another takes over the second's memory pages: the result must be
// the column that appending every row to one column gives, wherever the first column's bytes and
// row starts end within a page.
TEST(TextColumn, AppendingRowsGivesTheColumnOfAllTheRows) {
    // Row lengths are chosen by the case names: 4000 + 96 fills 4096 bytes without separators, and
    // 4000 + 94 plus one separator per row fills the same 4096 with them.
    struct Case {
        const char* name;
        std::vector<std::size_t> first;  // row lengths
        std::vector<std::size_t> second;
    };
    const Case cases[] = {
        {"both empty", {}, {}},
        {"nothing to append", {3, 0, 5}, {}},
        {"nothing to append to", {}, {4, 0, 2}},
        {"only empty rows first", {0, 0}, {7, 1}},
        {"small rows", {3, 1, 4}, {1, 5, 9, 2}},
        {"bytes ending a page without separators", {4000, 96}, {10, 20}},
        {"bytes ending a page with separators", {4000, 94}, {10, 20}},
        {"bytes one short of a page", {4095}, {1, 2, 3}},
        {"row starts ending a page", std::vector<std::size_t>(510, 1), {3, 3}},
        {"pages of bytes on both sides", {10000, 5000, 1}, {9000, 0, 12000, 7}},
        {"many rows on both sides", std::vector<std::size_t>(3000, 2),
         std::vector<std::size_t>(5000, 3)},
    };
    // Every case runs on default columns and on columns built with the separator '\xFF'.
    for (const char separator : {'\0', '\xFF'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(separator == 0 ? "no separator" : "separator");
            const auto make = [separator] {
                return separator == 0 ? TextColumn() : TextColumn(separator);
            };
            TextColumn all = make();
            TextColumn first = make();
            TextColumn second = make();
            char next = 'a';
            // Each row is one letter repeated, the letter stepping b, c, … z, a, so neighbouring
            // rows differ and a misplaced row boundary shows in Bytes().
            const auto row = [&next](std::size_t length) {
                next = next == 'z' ? 'a' : static_cast<char>(next + 1);
                return std::string(length, next);
            };
            for (const std::size_t length : c.first) {
                const std::string text = row(length);
                first.Append(text);
                all.Append(text);
            }
            for (const std::size_t length : c.second) {
                const std::string text = row(length);
                second.Append(text);
                all.Append(text);
            }
            // second is moved from and not used again.
            first.AppendRows(std::move(second));
            ASSERT_EQ(all.RowCount(), first.RowCount());
            EXPECT_EQ(all.Bytes(), first.Bytes());
            // The starts are compared up to RowCount() + 1, one past the last row, so that start
            // must agree too.
            for (RowNumber i = 1; i <= all.RowCount() + 1; ++i) {
                ASSERT_EQ(all.RowStart(i), first.RowStart(i)) << "row " << i;
            }
            // Appending goes on from the joined column as from any other.
            first.Append("end");
            // Row(RowCount()) is the last row, so the appended text must follow the joined rows
            // directly.
            EXPECT_EQ("end", first.Row(first.RowCount()));
        }
    }
}

}  // namespace
}  // namespace vorn
