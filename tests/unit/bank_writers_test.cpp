// The programs that write a bank, run as a player or a maintainer runs them: several at once on
// one bank, and after a killed merge.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "bank_rows.h"
#include "cli_run.h"
#include "numbered_records.h"
#include "platform/file_io.h"
#include "started_program.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::NumberedBank;
using testing::NumberedList;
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
    // vorn-cli with the arguments, run in folder; its errors go to errors.
    void Cli(const TempFolder& folder, const std::vector<std::string>& args,
             const std::string& errors) {
        programs_.push_back(std::make_unique<testing::StartedProgram>(
            VORN_CLI, args, folder.Path(""), "", errors, /*held=*/true));
        ASSERT_TRUE(programs_.back()->Started());
    }

    // The add dialog's appends, one record at a time, on a thread of the test's own.
    void Appends(const std::string& bank, const std::string& prefix, int count) {
        appends_ = [bank, prefix, count] {
            for (int i = 1; i <= count; ++i) {
                const std::string question = prefix + std::to_string(i);
                if (!AppendRecord(bank, question, "答", TextToInitials(question))) return 1;
            }
            return 0;
        };
    }

    // Lets every writer go and gives their exit statuses, in the order they were started, the
    // appends' last.
    std::vector<int> Run() {
        for (const auto& program : programs_) program->Go();
        int appended = 0;
        std::thread appends([&] { appended = appends_(); });
        std::vector<int> statuses;
        for (const auto& program : programs_) {
            // Whatever it writes is read, so that a full pipe never holds it up.
            char buffer[4096];
            while (program->Read(buffer, sizeof buffer) > 0) {
            }
            statuses.push_back(program->Wait());
        }
        appends.join();
        statuses.push_back(appended);
        return statuses;
    }

private:
    std::vector<std::unique_ptr<testing::StartedProgram>> programs_;
    std::function<int()> appends_ = [] { return 0; };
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
        testing::StartedProgram merge(
            VORN_CLI, {"merge", "--in-place", "--output", "vorn.dat", "vorn.dat", "b.dat"},
            folder.Path(""));
        ASSERT_TRUE(merge.Started());
        bool hit = false;
        for (int wait = 0; wait < 20000 && !hit; ++wait) {
            for (const std::string& name : leftovers()) {
                hit = hit || (left.count(name) == 0 && name != "vorn.dat.lock" &&
                              name.rfind(writing + ".", 0) == 0 &&
                              (writing == "vorn.dat.bak" || name.rfind("vorn.dat.bak", 0) != 0));
            }
            if (!hit) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        merge.Kill();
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
