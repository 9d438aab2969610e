// Loading a bank with its index where Linux shows the case: an append's note naming the file by
// its device and inode, and a regular file every read of which fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "bank/question_bank.h"
#include "loading/indexed_bank_load.h"
#include "platform/file_io.h"
#include "search/index/bank_index.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// The bytes of an append that never finished (its note still beside the file) are left out, on
// two threads as on one.
TEST(LoadIndexedBank, LeavesOutAnAppendThatNeverFinished) {
    std::string records;
    for (int i = 0; i < 40; ++i) records += "\"q" + std::to_string(i) + "\",\"a\",\"i\"\r\n";
    TempFolder folder;
    const std::string path = folder.Write("vorn.dat", records + "\"cut\",\"sh");
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    std::ofstream(AppendNotePath(path)) << info.st_dev << ' ' << info.st_ino << ' '
                                        << records.size() << ' ' << records.size() + 100 << '\n';
    for (const std::size_t twoThreadBytes :
         {std::numeric_limits<std::size_t>::max(), std::size_t{1}}) {
        SCOPED_TRACE(twoThreadBytes);
        QuestionBank bank;
        std::string status;
        std::unique_ptr<BankIndex> index;
        EXPECT_TRUE(LoadIndexedBank(path, bank, index, status, twoThreadBytes));
        EXPECT_EQ(LoadedText(40), status);
        ASSERT_EQ(40U, bank.QuestionCount());
        EXPECT_EQ("q39", bank.Questions(40));
        EXPECT_EQ("i", bank.Initials(40));
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(40U, index->Questions().RowCount());
    }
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
