// Bad text of every kind in bank and import files, and odd queries: no crash, no hang, the
// outcome the code reports, and the files byte for byte as they were unless the operation
// succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bad_input_records.h"
#include "bank/question_bank.h"
#include "import/import_questions.h"
#include "platform/file_io.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::kOldBank;
using testing::ManyRecords;
using testing::TempFolder;
using testing::TenMegabyteLine;
namespace fs = std::filesystem;

// Each case writes its bytes as the bank file and expects the load to succeed however broken they
// are: the status names the row count, the chosen row holds the three fields given, and the file
// is unchanged. For example, "lone CRs" ends each of two records with a bare CR, and row 2 must
// read d, e and f.
TEST(BadInput, BankFilesLoadAsFarAsTheyCanBeRead) {
    struct Case {
        const char* name;
        std::string bytes;
        RowNumber rows;
        RowNumber row;  // a row to look at, and what it holds
        std::string question, answer, initials;
    };
    // Bytes the code page cannot decode are expected to load as these three bytes each, as the
    // first case shows, instead of failing the load.
    const std::string replacement = "\xEF\xBF\xBD";
    // An unterminated quote keeps everything to the end of the file, CR LF included, in the
    // answer; a stray quote in a bare field stays part of that field.
    const Case cases[] = {
        {"invalid code page bytes", "\"\x81 \x81\x7F\",\"\x80\",\"\x81\"\r\n", 1, 1,
         replacement + " " + replacement + "\x7F", "\xE2\x82\xAC", replacement},
        {"NUL bytes", std::string("\"a\0b\",\"\0\",\0\r\n", 13), 1, 1, std::string("a\0b", 3),
         std::string(1, '\0'), std::string(1, '\0')},
        {"lone CRs", "\"a\",\"b\",\"c\"\r\"d\",\"e\",\"f\"\r", 2, 2, "d", "e", "f"},
        {"only line ends", "\r\n\r\n\n\r", 2, 2, "", "", ""},
        {"a 10 MB line", TenMegabyteLine(), 1, 1, std::string(10 << 20, 'x'), "a", "b"},
        {"an unterminated quote", "\"q\",\"a\r\nmore", 1, 1, "q", "a\r\nmore", ""},
        {"a quote inside a bare field", "ab\"c,\"x\",\"y\"\r\n", 1, 1, "ab\"c", "x", "y"},
        {"2,000,000 records", ManyRecords(2000000, 3), 2000000, 2000000, "q2000000", "a",
         "q2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write(kBankFileName, c.bytes);
        QuestionBank bank;
        std::string status;
        // ASSERT ends the whole test, not just this case, so later cases are not tried once one
        // fails to load.
        ASSERT_TRUE(LoadData(path, bank, status));
        EXPECT_EQ(status, LoadedText(c.rows));
        // The row checks below need c.row within the count, hence an assertion.
        ASSERT_EQ(bank.QuestionCount(), c.rows);
        EXPECT_EQ(bank.Questions(c.row), c.question);
        EXPECT_EQ(bank.Answers(c.row), c.answer);
        EXPECT_EQ(bank.Initials(c.row), c.initials);
        EXPECT_EQ(folder.Read(kBankFileName), c.bytes);
    }
}

// Each case imports a list into a bank holding kOldBank and expects the bank to gain exactly the
// given bytes, the list to stay as it was, and no note file left at AppendNotePath. Every appended
// record gains a third field; in "a quote inside a bare field" that field is abc, the question
// without its stray quote.
TEST(BadInput, ImportListsAppendWholeRecordsOrNothing) {
    struct Case {
        const char* name;
        std::string list;
        bool ok;
        std::string appended;  // code page 936 bytes the bank gains
    };
    // "A record cut short" fails with nothing appended, so its good first record is not appended
    // either.
    const Case cases[] = {
        // Bytes that are no text in the list's encoding would be stored as '?' for good.
        {"invalid code page bytes", "\"\x81 \",\"\x81\x7F\x80\"\r\n", false, ""},
        {"NUL bytes", std::string("\"a\0\",\0\r\n", 8), true,
         std::string("\"a\0\",\"\0\",\"a\"\r\n", 14)},
        {"lone CRs", "\"a\",\"b\"\r\"c\",\"d\"\r", true,
         "\"a\",\"b\",\"a\"\r\n\"c\",\"d\",\"c\"\r\n"},
        {"only line ends", "\r\n\r\n\n\r", true, ",,\r\n,,\r\n"},
        {"a 10 MB line", "\"" + std::string(10 << 20, 'x') + "\",\"a\"\r\n", true,
         "\"" + std::string(10 << 20, 'x') + "\",\"a\",\"" + std::string(10 << 20, 'x') + "\"\r\n"},
        {"an unterminated quote", "\"q\",\"a\r\nmore", true, "\"q\",\"a\r\nmore\",\"q\"\r\n"},
        {"a quote inside a bare field", "ab\"c,\"x\"\r\n", true, "\"ab\"c\",\"x\",\"abc\"\r\n"},
        {"a record cut short", "\"q\",\"a\"\r\n\"only a question\"\r\n", false, ""},
        {"2,000,000 records", ManyRecords(2000000, 2), true, ManyRecords(2000000, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string bank = folder.Write(kBankFileName, kOldBank);
        const std::string list = folder.Write("list.txt", c.list);
        EXPECT_EQ(ImportQuestions(list, bank).ok, c.ok);
        EXPECT_EQ(folder.Read(kBankFileName), kOldBank + c.appended);
        EXPECT_EQ(folder.Read("list.txt"), c.list);
        EXPECT_FALSE(fs::exists(AppendNotePath(bank)));
    }
}

// Queries through the dispatch the query box runs, on a bank as a file would give it.
TEST(BadInput, OddQueriesFindWhatTheyShouldWithoutHanging) {
    // Four rows built straight into the bank, with no file, to search three spaces, ten letters
    // and Chinese next to Latin text.
    QuestionBank bank;
    bank.AppendRow("中国最长的河流是哪条？", "长江", "zgzcdhlsnt");
    bank.AppendRow("abcdefghijk", "字母", "abcdefghijk");
    bank.AppendRow("三个   空格", "空格", "sgkg");
    bank.AppendRow("地图上的NPC", "主城", "dtsdNPC");
    const BankIndex index(bank);

    // One a and 24,999 more, each after a space: 49,999 bytes and 25,000 keywords.
    std::string manyKeywords;
    for (int i = 0; i < 25000; ++i) manyKeywords += i == 0 ? "a" : " a";
    std::string chinese;
    for (int i = 0; i < 50000; ++i) chinese += "中";
    struct Case {
        const char* name;
        bool pinyin;
        bool multiple;
        std::string query;
        std::vector<RowNumber> rows;
        int lastQueryLen;
        std::vector<RowNumber> shownBefore;  // what the lists showed before the change
    };
    // LastQueryLen counts each emoji as two and is 0 in multiple-keyword mode. Only the first ten
    // keywords are used: with z eleventh, row 2 (abcdefghijk) matches a to j, but with z tenth
    // nothing matches.
    const Case cases[] = {
        {"a character code page 936 lacks", false, false, "中国\u0E01", {}, 3, {}},
        {"a character code page 936 lacks, initials", true, false, "zgzcdh\u0E01", {}, 7, {}},
        {"Korean", false, false, "한국어", {}, 3, {}},
        {"emoji count two units each", false, false, "\U0001F600\U0001F600", {}, 4, {}},
        {"emoji after a match", false, false, "NPC\U0001F600", {}, 5, {}},
        {"emoji in initials", true, false, "\U0001F600\U0001F600\U0001F600\U0001F600", {}, 8, {}},
        {"50,000 pasted characters", false, false, chinese, {}, 50000, {}},
        {"50,000 characters, 25,000 keywords", false, true, manyKeywords, {2}, 0, {}},
        {"eleven keywords: the eleventh is ignored",
         false,
         true,
         "a b c d e f g h i j z",
         {2},
         0,
         {}},
        {"ten keywords all count", false, true, "a b c d e f g h i z", {}, 0, {}},
        {"only spaces", false, false, "   ", {3}, 3, {}},
        {"only spaces, initials: stripped to nothing", true, false, "       ", {1, 2, 3, 4}, 7, {}},
        {"only spaces, multiple keywords: the lists stay", false, true, "    ", {1, 4}, 0, {1, 4}},
        {"one space: too short, the lists empty", false, false, " ", {}, 0, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state per case, its lists preset to shownBefore, so a case can tell a dispatch
        // that left the lists alone from one that emptied them, as the last two cases do.
        SearchState state;
        state.PinyinMode = c.pinyin;
        state.MultipleKeywords = c.multiple;
        state.lists = {c.shownBefore, c.shownBefore, c.shownBefore};
        state.queryBox = c.query;
        SearchDispatch(index, state);
        EXPECT_EQ(state.lists.List1, c.rows);
        EXPECT_EQ(state.lists.List2, c.rows);
        EXPECT_EQ(state.LastQueryLen, c.lastQueryLen);
    }
}

}  // namespace
}  // namespace vorn
