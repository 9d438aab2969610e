// Loading a bank with its index in one pass, on one thread or on two, builds exactly the columns
// that loading the whole file's bytes and then indexing the bank builds.
#include "loading/indexed_bank_load.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "bank/question_bank.h"
#include "platform/file_io.h"
#include "search/index/bank_index.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

void ExpectSameColumn(const TextColumn& expected, const TextColumn& actual, const char* what) {
    ASSERT_EQ(expected.RowCount(), actual.RowCount()) << what;
    EXPECT_EQ(expected.Bytes(), actual.Bytes()) << what;
    for (RowNumber row = 1; row <= expected.RowCount(); ++row) {
        ASSERT_EQ(expected.RowStart(row), actual.RowStart(row)) << what << " row " << row;
    }
}

void ExpectSameColumn(const FoldedColumn& expected, const FoldedColumn& actual, const char* what) {
    ASSERT_EQ(expected.RowCount(), actual.RowCount()) << what;
    EXPECT_EQ(expected.Bytes(), actual.Bytes()) << what;
    for (RowNumber row = 1; row <= expected.RowCount(); ++row) {
        ASSERT_EQ(expected.Row(row), actual.Row(row)) << what << " row " << row;
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        ASSERT_EQ(expected.Frequencies().Count(static_cast<unsigned char>(byte)),
                  actual.Frequencies().Count(static_cast<unsigned char>(byte)))
            << what << " byte " << byte;
    }
}

void ExpectSameBank(const QuestionBank& expected, const QuestionBank& actual) {
    ExpectSameColumn(expected.QuestionColumn(), actual.QuestionColumn(), "questions");
    ExpectSameColumn(expected.AnswerColumn(), actual.AnswerColumn(), "answers");
    ExpectSameColumn(expected.InitialsColumn(), actual.InitialsColumn(), "initials");
}

// Loads the file's bytes whole and indexes the bank, then loads it in pieces, and with the index
// on one thread and on two, and compares every column, byte for byte. joined, when given, is set
// to whether the load on two threads kept the second thread's half.
void ExpectSameAsSeparateBuilding(const std::string& path, bool* joined = nullptr) {
    LoadedBankFile whole;
    ASSERT_TRUE(LoadBankFile(path, whole));
    const BankIndex expected(whole.bank);
    const std::string expectedStatus = LoadedText(whole.bank.QuestionCount());

    QuestionBank plain;
    std::string plainStatus;
    EXPECT_TRUE(LoadData(path, plain, plainStatus));
    EXPECT_EQ(expectedStatus, plainStatus);
    ExpectSameBank(whole.bank, plain);

    const struct {
        const char* name;
        std::size_t twoThreadBytes;
    } loads[] = {
        {"one thread", std::numeric_limits<std::size_t>::max()},
        {"two threads", 1},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        QuestionBank bank;
        std::string status;
        std::unique_ptr<BankIndex> index;
        bool joinedHalves = false;
        EXPECT_TRUE(LoadIndexedBank(path, bank, index, status, load.twoThreadBytes, &joinedHalves));
        if (load.twoThreadBytes != 1) {
            EXPECT_FALSE(joinedHalves);
        } else if (joined != nullptr) {
            *joined = joinedHalves;
        }
        EXPECT_EQ(expectedStatus, status);
        ASSERT_NE(index, nullptr);
        ExpectSameBank(whole.bank, bank);
        ExpectSameColumn(expected.Questions(), index->Questions(), "folded questions");
        ExpectSameColumn(expected.Initials(), index->Initials(), "folded initials");
        const ReadingsColumn& expectedReadings = expected.Readings();
        const ReadingsColumn& readings = index->Readings();
        ExpectSameColumn(expectedReadings.Symbols(), readings.Symbols(), "readings");
        ASSERT_EQ(expectedReadings.Rare(), readings.Rare());
        for (std::size_t offset = 0; offset < expectedReadings.Symbols().Bytes().size(); ++offset) {
            ASSERT_EQ(expectedReadings.RareLetters(offset), readings.RareLetters(offset))
                << "rare character at " << offset;
        }
        for (const char typed : std::string("abcxyz09")) {
            EXPECT_EQ(expectedReadings.BytesTypedAs(typed).count,
                      readings.BytesTypedAs(typed).count);
        }
    }
}

TEST(LoadIndexedBank, BuildsWhatSeparateBuildingBuilds) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"plain records",
         "\"\xCF\xA1\xCD\xC1\xBF\xF3\xD4\xDA\",\"\xCF\xA1\xCD\xC1\",\"xtkz\"\r\n"
         "\"\xB5\xD8\xCD\xBCNPC\",\"a,b\",\"dtNPC\"\r\n"},
        {"lone lead bytes and bytes 0x80 and 0xFF",
         "\"\x81\",\"\x81\x7F\x81\",\"\x80\xFF\x81\"\r\n\"a\x81\x30\xFE\",\"\xFE\",\"\xFF\x80\"\n"},
        {"user-defined area and odd trail bytes",
         "\"\xAA\xA1\xF8\xFE\xA1\x40\xFE\xFE\x81\x40\",\"\xA1\xFF\",\"\xA2\xA1\"\r\n"},
        {"full-width letters and digits, Greek and Cyrillic capitals",
         "\"\xA3\xC1\xA3\xDA\xA3\xE1\xA3\xB0\xA3\xB9\xA6\xA1\xA7\xA1\",\"x\","
         "\"\xA3\xC1\xA3\xB1"
         "Ab\"\r\n"},
        {"capitals, digits and punctuation in ASCII",
         "\"What IS 42? A-Z a-z 0-9 !@#\",\"x\",\"WIS42AZ\"\r\n"},
        {"line ends of every kind", "\"a\",\"b\",\"c\"\r\"d\",\"e\",\"f\"\n\"g\",\"h\",\"i\"\r\n"},
        {"empty fields", "\"\",\"\",\"\"\r\n,,\r\n\"q\",,\"i\"\r\n"},
        {"too few fields", "\"q\",\"a\"\r\n\"q2\""},
        {"too many fields", "\"q\",\"a\",\"i\",\"extra\",\"more\"\r\n\"Q\",\"A\",\"I\"\r\n"},
        {"bare fields", "007 ,  Bare Text  ,-1.50\r\nABC\xA3\xC1,12,\xCF\xA1x\r\n"},
        {"bytes after a closing quote", "\"q\"junk,\"a\" ,\"i\"x\r\n"},
        {"unterminated quote", "\"q\",\"a\",\"unfinished\r\nMORE\xCF\xA1"},
        {"only line ends", "\r\n\r\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", c.bytes));
    }
}

// Every character code the file can hold, as question and as initials: every pair of a lead
// byte and any second byte, and every single byte.
TEST(LoadIndexedBank, BuildsWhatSeparateBuildingBuildsForEveryCharacterCode) {
    std::string bytes;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        std::string field;
        for (int second = 0x01; second <= 0xFF; ++second) {
            if (second == '"' || second == ',' || second == '\r' || second == '\n') continue;
            field += static_cast<char>(lead);
            field += static_cast<char>(second);
        }
        bytes += "\"" + field + "\",\"" + field + "\",\"" + field + "\"\r\n";
    }
    TempFolder folder;
    ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", bytes));
}

// Bytes drawn at random, markup included, from a fixed seed.
std::string RandomBankBytes(std::uint32_t seed, std::size_t count) {
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    const std::string markup = "\"\",,\r\n  ";
    std::string bytes;
    while (bytes.size() < count) {
        const std::uint32_t pick = next() % 16;
        if (pick < 3) {
            bytes += markup[next() % markup.size()];
        } else if (pick < 7) {
            bytes += static_cast<char>('0' + next() % 75);
        } else {
            bytes += static_cast<char>(0x80 + next() % 128);
        }
    }
    return bytes;
}

TEST(LoadIndexedBank, BuildsWhatSeparateBuildingBuildsForRandomBytes) {
    TempFolder folder;
    ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", RandomBankBytes(16, 20000)));
}

// A file read in several pieces: records, line ends and characters cut at every kind of place
// between two pieces, and a field longer than a piece.
TEST(LoadIndexedBank, BuildsWhatSeparateBuildingBuildsAcrossPieces) {
    const std::string longField(700000, '\xCF');
    const std::string bytes = RandomBankBytes(23, 1500000) + "\"" + longField +
                              "\",\"a\",\"i\"\r\n" + RandomBankBytes(42, 600000) + "\"" + longField;
    TempFolder folder;
    ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", bytes));
}

// A file split in two: the second thread starts after the first LF followed by a quote past the
// middle. Each fixture puts one there, with a long first field before it so that the middle
// falls inside that field; where a record does not start there, the two threads must still give
// what one gives.
TEST(LoadIndexedBank, TwoThreadsBuildWhatOneBuildsWhereverTheSplitFalls) {
    const std::string records = "\"\xCF\xA1q\",\"a\",\"i\"\r\n\"\xB5\xD8\",12,\"dt\"\r\n";
    const std::string longText = "\"" + std::string(400, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        bool joined;  // whether the second thread's half is kept: a record starts at the split
    };
    const Case cases[] = {
        {"a record starts there", records + longText + "\",\"a\",\"i\"\r\n" + records, true},
        {"a record starts there after a lone LF",
         records + longText + "\",\"a\",\"i\"\n\"q\",\"a\",\"i\"\n\"q\",\"a\",\"i\"\n", true},
        {"inside a quoted field holding a lone LF",
         records + longText + "\n\",\"a\",\"i\"\r\n" + records, false},
        {"inside a quoted field holding a line end",
         records + longText + "\r\n\",\"a\",\"i\"\r\n" + records, false},
        {"after a record cut short", records + longText + "\",\"a\"\r\n" + records + records,
         false},
        {"after a line ending in a comma", records + longText + "\",\"a\",\"i\",\r\n" + records,
         false},
        {"after a record of too many fields",
         records + longText + "\",\"a\",\"i\",\"j\"\r\n" + records, false},
        {"after an empty line", records + longText + "\",\"a\",\"i\"\r\n\r\n" + records, false},
        {"after a lone CR", records + longText + "\",\"a\",\"i\"\r\r\n" + records, false},
        {"inside a quoted field ending at a line end", records + longText + "\r\n\"\r\n" + records,
         false},
        {"before a quote ending the file", records + longText + "\",\"a\",\"i\"\r\n\"", true},
        {"before a last record without a line end",
         records + longText + "\",\"a\",\"i\"\r\n\"q\",\"a\",\"i\"", true},
        {"before a last record cut short", records + longText + "\",\"a\",\"i\"\r\n\"q\",\"a",
         true},
        {"in bytes that are not a bank",
         std::string(300, '\xFE') + "\r\n\"\x81\r\n\"\",\xFF\r\n" + std::string(100, '\x80'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own check: the loader has a record start to guess past the middle.
        ASSERT_NE(c.bytes.find("\n\"", c.bytes.size() / 2), std::string::npos);
        TempFolder folder;
        bool joined = !c.joined;
        ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", c.bytes), &joined);
        EXPECT_EQ(c.joined, joined);
    }
}

// A bank of random records: quoted, bare and empty fields, a few fields too few or too many,
// line ends of every kind, some inside quotes, and not always one after the last record.
std::string RandomRecords(std::uint32_t seed, std::size_t count) {
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525U + 1013904223U;
        return (state >> 8) % below;
    };
    const char* const lineEnds[] = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
    std::string bytes;
    for (std::size_t record = 0; record < count; ++record) {
        const std::uint32_t fields = next(8) == 0 ? 1 + next(5) : 3;
        for (std::uint32_t field = 0; field < fields; ++field) {
            if (field != 0) bytes += ',';
            const std::uint32_t kind = next(10);
            if (kind == 0) continue;
            if (kind == 1) {
                bytes += std::to_string(next(1000));
                continue;
            }
            bytes += '"';
            for (std::uint32_t i = next(12); i > 0; --i) {
                const std::uint32_t pick = next(20);
                if (pick == 0) {
                    bytes += lineEnds[next(5)];
                } else if (pick < 8) {
                    bytes += static_cast<char>('a' + next(26));
                } else {
                    bytes += static_cast<char>(0xB0 + next(0x48));
                    bytes += static_cast<char>(0xA1 + next(0x5E));
                }
            }
            bytes += '"';
        }
        if (record + 1 < count || next(2) == 0) bytes += lineEnds[next(5)];
    }
    return bytes;
}

TEST(LoadIndexedBank, TwoThreadsBuildWhatOneBuildsForRandomBanks) {
    int joins = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        TempFolder folder;
        bool joined = false;
        ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", RandomRecords(seed, 40)), &joined);
        joins += joined ? 1 : 0;
    }
    // Most random banks have a record start where the loader guesses one, so the comparison
    // covers the joined halves, not only the first thread reading on alone.
    EXPECT_GE(joins, 20);
}

// Random bytes, markup included, with a line end and a quote just past the middle.
TEST(LoadIndexedBank, TwoThreadsBuildWhatOneBuildsForRandomBytes) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        TempFolder folder;
        const std::string bytes =
            RandomBankBytes(seed, 1600) + "\r\n\"" + RandomBankBytes(seed + 100, 1400);
        ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", bytes));
    }
}

}  // namespace
}  // namespace vorn
