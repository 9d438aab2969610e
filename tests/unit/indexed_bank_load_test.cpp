// Loading a bank with its index in one pass builds exactly the columns that loading the bank and
// then indexing it builds.
#include "search/indexed_bank_load.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bank/question_bank.h"
#include "search/bank_index.h"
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

// Loads the file both ways and compares every column, byte for byte.
void ExpectSameAsSeparateBuilding(const std::string& path) {
    QuestionBank separate;
    std::string separateStatus;
    const bool separateLoaded = LoadData(path, separate, separateStatus);
    const BankIndex expected(separate);

    QuestionBank bank;
    std::string status;
    std::unique_ptr<BankIndex> index;
    EXPECT_EQ(separateLoaded, LoadIndexedBank(path, bank, index, status));
    EXPECT_EQ(separateStatus, status);
    ASSERT_NE(index, nullptr);

    ExpectSameColumn(separate.QuestionColumn(), bank.QuestionColumn(), "questions");
    ExpectSameColumn(separate.AnswerColumn(), bank.AnswerColumn(), "answers");
    ExpectSameColumn(separate.InitialsColumn(), bank.InitialsColumn(), "initials");
    ExpectSameColumn(expected.Questions(), index->Questions(), "folded questions");
    ExpectSameColumn(expected.Initials(), index->Initials(), "folded initials");
    const ReadingsColumn& expectedReadings = expected.Readings();
    const ReadingsColumn& readings = index->Readings();
    ExpectSameColumn(expectedReadings.Symbols(), readings.Symbols(), "readings");
    for (std::size_t offset = 0; offset < expectedReadings.Symbols().Bytes().size(); ++offset) {
        ASSERT_EQ(expectedReadings.RareLetters(offset), readings.RareLetters(offset))
            << "rare character at " << offset;
    }
    for (const char typed : std::string("abcxyz09")) {
        EXPECT_EQ(expectedReadings.BytesTypedAs(typed).count, readings.BytesTypedAs(typed).count);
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

// Records made of bytes drawn at random, markup included, from a fixed seed.
TEST(LoadIndexedBank, BuildsWhatSeparateBuildingBuildsForRandomBytes) {
    std::uint32_t state = 16;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    const std::string markup = "\"\",,\r\n  ";
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t pick = next() % 16;
        if (pick < 3) {
            bytes += markup[next() % markup.size()];
        } else if (pick < 7) {
            bytes += static_cast<char>('0' + next() % 75);
        } else {
            bytes += static_cast<char>(0x80 + next() % 128);
        }
    }
    TempFolder folder;
    ExpectSameAsSeparateBuilding(folder.Write("vorn.dat", bytes));
}

TEST(LoadIndexedBank, AMissingFileGivesTheEmptyBanksIndex) {
    TempFolder folder;
    QuestionBank bank;
    std::string status;
    std::unique_ptr<BankIndex> index;
    EXPECT_FALSE(LoadIndexedBank(folder.Path("missing.dat"), bank, index, status));
    EXPECT_EQ(kLoadFailedText, status);
    EXPECT_EQ(0U, bank.QuestionCount());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(0U, index->Questions().RowCount());
    EXPECT_EQ(0U, index->Readings().Symbols().RowCount());
}

}  // namespace
}  // namespace vorn
