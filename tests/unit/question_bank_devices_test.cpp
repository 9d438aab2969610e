// Loading and appending where Linux alone shows the fault: devices, a full disk, a read-only
// file under a user whom permission bits stop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "bank/question_bank.h"
#include "temp_folder.h"
#include "unprivileged_run.h"

namespace vorn {
namespace {

using testing::TempFolder;

// A folder at the bank's path and the endless /dev/zero must both be refused, each with the same
// load-failed status text.
TEST(LoadData, RefusesFoldersAndDevices) {
    TempFolder folder;
    ::mkdir(folder.Path("vorn.dat").c_str(), 0755);
    for (const std::string& path : {folder.Path("vorn.dat"), std::string("/dev/zero")}) {
        QuestionBank bank;
        std::string status;
        EXPECT_FALSE(LoadData(path, bank, status)) << path;
        EXPECT_EQ(status, kLoadFailedText);
    }
}

// Three ways a write fails: the path is a folder, its parent folders do not exist, and /dev/full,
// which opens but rejects every write for lack of space.
TEST(AppendRecord, ReportsABankThatCannotBeWritten) {
    TempFolder folder;
    ::mkdir(folder.Path("folder.dat").c_str(), 0755);
    EXPECT_FALSE(AppendRecord(folder.Path("folder.dat"), "q", "a", "i"));
    EXPECT_FALSE(AppendRecord(folder.Path("no/such/folder/vorn.dat"), "q", "a", "i"));
    EXPECT_FALSE(AppendRecord("/dev/full", "q", "a", "i"));
}

// The body runs as the user that RunWherePermissionsApply picks, and the second lambda tells it
// whether the body failed.
TEST(AppendRecord, ReportsAReadOnlyBank) {
    const auto run = testing::RunWherePermissionsApply(
        [] {
            TempFolder folder;
            const std::string path = folder.Write("vorn.dat", "\"q\",\"a\",\"i\"\r\n");
            ::chmod(path.c_str(), 0444);
            EXPECT_FALSE(AppendRecord(path, "x", "y", "z"));
            // A refused append must leave the existing bytes exactly as they were.
            EXPECT_EQ(folder.Read("vorn.dat"), "\"q\",\"a\",\"i\"\r\n");
        },
        [] { return ::testing::Test::HasFailure(); });
    // When no unprivileged user can be had, the test is skipped rather than passed or failed.
    if (run == testing::UnprivilegedRun::NoUser) {
        GTEST_SKIP() << "root ignores permission bits: name an unprivileged user in VORN_TEST_USER";
    }
    EXPECT_EQ(run, testing::UnprivilegedRun::Passed);
}

}  // namespace
}  // namespace vorn
