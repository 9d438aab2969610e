// The programs that write a bank, onto what only Unix-like systems put where a bank goes: FIFOs
// and symbolic links, files limited in size by the shell, and folders shut by permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli_run.h"
#include "cli_run_shell.h"
#include "numbered_records.h"
#include "temp_folder.h"
#include "unprivileged_run.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::ListRecord;
using testing::NumberedBank;
using testing::NumberedList;
using testing::RunCli;
using testing::TempFolder;

// What merge --output may name: a regular file or a new name; anything else is refused with the
// reason and left as it was.
TEST(BankWriters, MergeWritesOnlyOverRegularFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string refused;  // the path named in the message, and why
        std::string reason;
        std::function<void(const TempFolder&)> place;
        std::function<bool(const TempFolder&)> untouched;
    };
    const auto isFifo = [](const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    const Case cases[] = {
        {"a FIFO",
         {"merge", "--output", "out.dat", "a.dat"},
         "out.dat",
         "is not a regular file",
         [](const TempFolder& f) { ::mkfifo(f.Path("out.dat").c_str(), 0644); },
         [&](const TempFolder& f) { return isFifo(f.Path("out.dat")); }},
        {"a link to a FIFO",
         {"merge", "--output", "out.dat", "a.dat"},
         "out.dat",
         "is not a regular file",
         [](const TempFolder& f) {
             ::mkfifo(f.Path("pipe").c_str(), 0644);
             ::symlink("pipe", f.Path("out.dat").c_str());
         },
         [&](const TempFolder& f) {
             return isFifo(f.Path("pipe")) && fs::is_symlink(f.Path("out.dat"));
         }},
        {"a folder",
         {"merge", "--output", "out.dat", "a.dat"},
         "out.dat",
         "is a folder, not a bank file",
         [](const TempFolder& f) { fs::create_directory(f.Path("out.dat")); },
         [](const TempFolder& f) { return fs::is_directory(f.Path("out.dat")); }},
        {"a FIFO where the old bank is kept",
         {"merge", "--in-place", "--output", "a.dat", "a.dat", "b.dat"},
         "a.dat.bak",
         "is not a regular file",
         [](const TempFolder& f) { ::mkfifo(f.Path("a.dat.bak").c_str(), 0644); },
         [&](const TempFolder& f) { return isFifo(f.Path("a.dat.bak")); }},
    };
    const std::string a = NumberedBank("甲", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("a.dat", a);
        folder.Write("b.dat", NumberedBank("乙", 2));
        c.place(folder);
        const CliRun run = RunCli(folder, c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err,
                  "vorn-cli merge: " + c.refused + ": " + c.reason + "; nothing written\n");
        EXPECT_TRUE(c.untouched(folder));
        EXPECT_EQ(folder.Read("a.dat"), a);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path(""))) {
            names.insert(entry.path().filename().string());
        }
        names.erase("stdin.txt");
        names.erase("stderr.txt");
        names.erase("pipe");
        std::set<std::string> expectedNames = {"a.dat", "b.dat"};
        expectedNames.insert(c.refused);
        EXPECT_EQ(names, expectedNames);
    }
}

// A link planted where the old bank is kept is replaced itself; what it leads to is left alone.
TEST(BankWriters, APlantedLinkForTheOldBankIsReplacedNotFollowed) {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string precious = elsewhere.Write("precious.txt", "not a bank\n");
    const std::string old = NumberedBank("甲", 3);
    folder.Write("vorn.dat", old);
    folder.Write("b.dat", NumberedBank("乙", 2));
    ASSERT_EQ(::symlink(precious.c_str(), folder.Path("vorn.dat.bak").c_str()), 0);
    const CliRun run =
        RunCli(folder, {"merge", "--in-place", "--output", "vorn.dat", "vorn.dat", "b.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(elsewhere.Read("precious.txt"), "not a bank\n");
    EXPECT_FALSE(fs::is_symlink(folder.Path("vorn.dat.bak")));
    EXPECT_EQ(folder.Read("vorn.dat.bak"), old);
    EXPECT_EQ(folder.Read("vorn.dat"), old + NumberedBank("乙", 2));
}

// A failed import says which file failed and why, on standard error, as every command does.
TEST(BankWriters, ImportFailuresNameTheFileAndTheReason) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> place;
        std::vector<std::string> args;
        std::string setup;  // for the shell before vorn-cli
        std::string err;
    };
    const Case cases[] = {
        {"no list",
         [](const TempFolder&) {},
         {"import", "missing.txt"},
         "",
         "vorn-cli import: missing.txt: No such file or directory\n"},
        {"a folder as the list",
         [](const TempFolder& f) { fs::create_directory(f.Path("d.txt")); },
         {"import", "d.txt"},
         "",
         "vorn-cli import: d.txt: is a folder, not a bank file\n"},
        {"a record cut short",
         [](const TempFolder& f) { f.Write("cut.txt", "\"q\",\"a\"\r\n\"q\"\r\n"); },
         {"import", "cut.txt"},
         "",
         "vorn-cli import: cut.txt: line 2: a question without its answer; nothing imported\n"},
        {"a folder as the bank",
         [](const TempFolder& f) { fs::create_directory(f.Path("b.dat")); },
         {"import", "list.txt", "--bank", "b.dat"},
         "",
         "vorn-cli import: b.dat: is a folder, not a bank file\n"},
        {"a full disk",
         [](const TempFolder&) {},
         {"import", "list.txt"},
         // Files may grow to 1 KB: the writes fail as on a full disk, for root too.
         "trap '' XFSZ && ulimit -f 2",
         "vorn-cli import: vorn.dat: File too large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string old = NumberedBank("甲", 2);
        folder.Write("vorn.dat", old);
        folder.Write("list.txt", NumberedList("乙", 200));
        c.place(folder);
        const CliRun run = RunCli(folder, c.args, "", VORN_CLI, c.setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(folder.Read("vorn.dat"), old);
    }
}

// A folder the user may not write to holds no lock file, no note of an append and no new bank:
// the import says so, whether the bank is there or not, and changes nothing.
TEST(BankWriters, AReadOnlyFolderIsNamedAsTheReason) {
    // The unprivileged user may not reach the build folder (a clone inside a private folder):
    // it runs a copy of the program from a folder anyone may enter.
    TempFolder programFolder;
    const std::string program = programFolder.Path("vorn-cli");
    fs::copy_file(VORN_CLI, program);
    fs::permissions(programFolder.Path(""), fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
    const auto run = testing::RunWherePermissionsApply(
        [&program] {
            for (const bool bankThere : {false, true}) {
                SCOPED_TRACE(bankThere ? "a bank there" : "no bank there");
                TempFolder folder;
                folder.Write("list.txt", ListRecord("中国的首都", "北京"));
                ASSERT_EQ(::mkdir(folder.Path("shut").c_str(), 0755), 0);
                const std::string old = NumberedBank("甲", 2);
                if (bankThere) folder.Write("shut/vorn.dat", old);
                ::chmod(folder.Path("shut").c_str(), 0555);
                const CliRun run =
                    RunCli(folder, {"import", "list.txt", "--bank", "shut/vorn.dat"}, "", program);
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.err, "vorn-cli import: shut/vorn.dat: Permission denied\n");
                EXPECT_EQ(folder.Read("shut/vorn.dat"), bankThere ? old : "");
                ::chmod(folder.Path("shut").c_str(), 0755);
            }
        },
        [] { return ::testing::Test::HasFailure(); });
    if (run == testing::UnprivilegedRun::NoUser) {
        GTEST_SKIP() << "root ignores permission bits: name an unprivileged user in VORN_TEST_USER";
    }
    EXPECT_EQ(run, testing::UnprivilegedRun::Passed);
}

}  // namespace
}  // namespace vorn
