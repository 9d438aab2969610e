// The programs that write a bank, run as a player or a maintainer runs them: several at once on
// one bank, onto files that are no bank, with lists in mixed encodings, after a killed merge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "bank_rows.h"
#include "cli_run.h"
#include "cli_run_shell.h"
#include "numbered_records.h"
#include "platform/file_io.h"
#include "temp_folder.h"
#include "unprivileged_run.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::BankRecord;
using testing::CliRun;
using testing::ListRecord;
using testing::NumberedBank;
using testing::NumberedList;
using testing::Quote;
using testing::RunCli;
using testing::TempFolder;

std::vector<testing::Row> LoadedRows(const std::string& path) {
    QuestionBank bank;
    std::string status;
    EXPECT_TRUE(LoadData(path, bank, status)) << path;
    return testing::Rows(bank);
}

// How many times each question stands in the bank at path.
std::map<std::string, int> QuestionCounts(const std::string& path) {
    std::map<std::string, int> counts;
    for (const testing::Row& row : LoadedRows(path)) ++counts[row.question];
    return counts;
}

// Starts writers that all wait for one signal to go, so that they run at the same moment.
class Race {
public:
    Race() { EXPECT_EQ(::pipe2(go_, O_CLOEXEC), 0); }
    ~Race() {
        if (go_[1] >= 0) ::close(go_[1]);
        ::close(go_[0]);
    }

    // vorn-cli with the arguments, run in folder; its errors go to errors.
    void Cli(const TempFolder& folder, const std::vector<std::string>& args,
             const std::string& errors) {
        std::vector<std::string> argv = {VORN_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        Start([&] {
            if (::chdir(folder.Path("").c_str()) != 0) ::_exit(120);
            const int out = ::open("/dev/null", O_WRONLY);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) ::_exit(121);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            std::vector<char*> raw;
            for (std::string& arg : argv) raw.push_back(arg.data());
            raw.push_back(nullptr);
            ::execv(VORN_CLI, raw.data());
            ::_exit(127);
        });
    }

    // The add dialog's appends, one record at a time.
    void Appends(const std::string& bank, const std::string& prefix, int count) {
        Start([&] {
            for (int i = 1; i <= count; ++i) {
                const std::string question = prefix + std::to_string(i);
                if (!AppendRecord(bank, question, "答", TextToInitials(question))) ::_exit(1);
            }
            ::_exit(0);
        });
    }

    // Lets every writer go and gives their exit statuses, in the order they were started.
    std::vector<int> Run() {
        ::close(go_[1]);
        go_[1] = -1;
        std::vector<int> statuses;
        for (const pid_t child : children_) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
        }
        return statuses;
    }

private:
    template <typename Body>
    void Start(const Body& body) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go_[1]);
            char byte;
            while (::read(go_[0], &byte, 1) < 0 && errno == EINTR) {
            }
            body();
            ::_exit(122);
        }
        ASSERT_GT(child, 0);
        children_.push_back(child);
    }

    int go_[2] = {-1, -1};
    std::vector<pid_t> children_;
};

// Imports, appends and in-place merges at once on one bank: every row each of them added is
// there once, whatever order they ran in, and the old bank kept is one the bank once was.
TEST(BankWriters, WritersRacingOnOneBankLoseNothing) {
    constexpr int kFirstRows = 20000;
    constexpr int kRounds = 6;
    constexpr int kImports = 3, kImportRows = 100;
    constexpr int kMerges = 2, kMergeRows = 50;
    constexpr int kAppends = 20;
    TempFolder folder;
    const std::string bank = folder.Write(kBankFileName, NumberedBank("原题", kFirstRows));
    std::map<std::string, int> expected;
    for (int i = 1; i <= kFirstRows; ++i) expected["原题" + std::to_string(i)] = 1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string tag = std::to_string(round) + "-";
        Race race;
        for (int k = 0; k < kImports; ++k) {
            const std::string prefix = "导入" + tag + std::to_string(k) + "-";
            const std::string list = "list" + std::to_string(k) + ".txt";
            folder.Write(list, NumberedList(prefix, kImportRows));
            for (int i = 1; i <= kImportRows; ++i) expected[prefix + std::to_string(i)] = 1;
            race.Cli(folder, {"import", list}, folder.Path("import" + std::to_string(k) + ".err"));
        }
        for (int m = 0; m < kMerges; ++m) {
            const std::string prefix = "合并" + tag + std::to_string(m) + "-";
            const std::string extra = "extra" + std::to_string(m) + ".dat";
            folder.Write(extra, NumberedBank(prefix, kMergeRows));
            for (int i = 1; i <= kMergeRows; ++i) expected[prefix + std::to_string(i)] = 1;
            race.Cli(folder,
                     {"merge", "--in-place", "--output", kBankFileName, kBankFileName, extra},
                     folder.Path("merge" + std::to_string(m) + ".err"));
        }
        const std::string appended = "追加" + tag;
        for (int i = 1; i <= kAppends; ++i) expected[appended + std::to_string(i)] = 1;
        race.Appends(bank, appended, kAppends);
        const std::vector<int> statuses = race.Run();
        EXPECT_EQ(statuses, std::vector<int>(statuses.size(), 0))
            << folder.Read("merge0.err") << folder.Read("merge1.err") << folder.Read("import0.err");
        ASSERT_EQ(QuestionCounts(bank), expected);
        EXPECT_FALSE(fs::exists(LockFilePath(bank)));
        // The old bank kept by the last merge: whole rows the bank still holds, and fewer.
        const std::map<std::string, int> kept = QuestionCounts(bank + ".bak");
        EXPECT_LT(kept.size(), expected.size());
        for (const auto& [question, times] : kept) {
            ASSERT_EQ(times, 1) << question;
            ASSERT_EQ(expected.count(question), 1u) << question;
        }
    }
}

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

// A merge killed while it writes leaves its temporary file; the next write of that bank removes
// it, and nothing else.
TEST(BankWriters, TheNextMergeRemovesWhatAKilledOneLeft) {
    TempFolder folder;
    const std::string big = NumberedBank("大题库的题目", 200000);
    folder.Write("b.dat", NumberedBank("乙", 2));
    // Files of other names beside the bank are the player's.
    folder.Write("vorn.dat.backup", "mine\n");
    folder.Write("vorn.dat.tmp", "mine too\n");
    const std::set<std::string> known = {"vorn.dat",    "vorn.dat.bak", "b.dat",
                                         "stdin.txt",   "stderr.txt",   "vorn.dat.backup",
                                         "vorn.dat.tmp"};
    const auto leftovers = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path(""))) {
            const std::string name = entry.path().filename().string();
            if (known.count(name) == 0) names.insert(name);
        }
        return names;
    };
    // Killed as soon as it starts to write the old bank's copy, then the new bank: a file it
    // made that is not the lock file shows the write under way.
    std::set<std::string> left;
    for (const std::string& writing : {std::string("vorn.dat.bak"), std::string("vorn.dat")}) {
        SCOPED_TRACE("killed while writing " + writing);
        folder.Write("vorn.dat", big);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::chdir(folder.Path("").c_str()) != 0) ::_exit(120);
            const int none = ::open("/dev/null", O_WRONLY);
            ::dup2(none, STDOUT_FILENO);
            ::execl(VORN_CLI, VORN_CLI, "merge", "--in-place", "--output", "vorn.dat", "vorn.dat",
                    "b.dat", nullptr);
            ::_exit(127);
        }
        bool hit = false;
        for (int wait = 0; wait < 20000 && !hit; ++wait) {
            for (const std::string& name : leftovers()) {
                hit = hit || (left.count(name) == 0 && name != "vorn.dat.lock" &&
                              name.rfind(writing + ".", 0) == 0 &&
                              (writing == "vorn.dat.bak" || name.rfind("vorn.dat.bak", 0) != 0));
            }
            const timespec pause{0, 500000};
            if (!hit) ::nanosleep(&pause, nullptr);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(hit) << "the merge never wrote";
        const std::set<std::string> now = leftovers();
        left.insert(now.begin(), now.end());
    }
    left.erase("vorn.dat.lock");
    ASSERT_EQ(left.size(), 2u) << "a temporary file each for the old bank and the new";
    const CliRun next =
        RunCli(folder, {"merge", "--in-place", "--output", "vorn.dat", "vorn.dat", "b.dat"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(leftovers(), std::set<std::string>{});
    EXPECT_EQ(folder.Read("vorn.dat.backup"), "mine\n");
    EXPECT_EQ(folder.Read("vorn.dat.tmp"), "mine too\n");
}

}  // namespace
}  // namespace vorn
