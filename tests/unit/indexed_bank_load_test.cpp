// Loading a bank with its index in one pass, reading the file piece by piece, builds exactly the
// columns that loading the whole file's bytes and then indexing the bank builds.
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

void ExpectSameBank(const QuestionBank& expected, const QuestionBank& actual) {
    ExpectSameColumn(expected.QuestionColumn(), actual.QuestionColumn(), "questions");
    ExpectSameColumn(expected.AnswerColumn(), actual.AnswerColumn(), "answers");
    ExpectSameColumn(expected.InitialsColumn(), actual.InitialsColumn(), "initials");
}

// Loads the file's bytes whole and indexes the bank, then loads it in pieces, without and with
// the index, and compares every column, byte for byte.
void ExpectSameAsSeparateBuilding(const std::string& path) {
    LoadedBankFile whole;
    ASSERT_TRUE(LoadBankFile(path, whole));
    const BankIndex expected(whole.bank);
    const std::string expectedStatus = LoadedText(whole.bank.QuestionCount());

    QuestionBank plain;
    std::string plainStatus;
    EXPECT_TRUE(LoadData(path, plain, plainStatus));
    EXPECT_EQ(expectedStatus, plainStatus);
    ExpectSameBank(whole.bank, plain);

    QuestionBank bank;
    std::string status;
    std::unique_ptr<BankIndex> index;
    EXPECT_TRUE(LoadIndexedBank(path, bank, index, status));
    EXPECT_EQ(expectedStatus, status);
    ASSERT_NE(index, nullptr);
    ExpectSameBank(whole.bank, bank);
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

TEST(LoadIndexedBank, AnUnreadableFileGivesTheEmptyBanksIndex) {
    TempFolder folder;
    // Missing, and a regular file every read of which fails.
    for (const std::string& path : {folder.Path("missing.dat"), std::string("/proc/self/mem")}) {
        SCOPED_TRACE(path);
        QuestionBank bank;
        std::string status;
        std::unique_ptr<BankIndex> index;
        EXPECT_FALSE(LoadIndexedBank(path, bank, index, status));
        EXPECT_EQ(kLoadFailedText, status);
        EXPECT_EQ(0U, bank.QuestionCount());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(0U, index->Questions().RowCount());
        EXPECT_EQ(0U, index->Initials().RowCount());
        EXPECT_EQ(0U, index->Readings().Symbols().RowCount());
    }
}

}  // namespace
}  // namespace vorn
