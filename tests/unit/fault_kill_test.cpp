// Nothing is lost when the process is killed mid-write: vorn-fault-helper imports, appends and
// saves settings in a loop, and is killed outright at random moments, many times over. After
// every kill the bank must load as whole records only (every earlier byte kept, every import
// all there or not at all) and vorn.ini must be either the old or the new content.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "fault_workload.h"
#include "initials/initials.h"
#include "platform/file_io.h"
#include "started_program.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;
using namespace testing::fault;

const std::string kFirstBank =
    FormatRecord({FieldValue::MakeText("旧题一"), FieldValue::MakeText("旧答一"),
                  FieldValue::MakeText("jty")}) +
    FormatRecord(
        {FieldValue::MakeText("旧题二"), FieldValue::MakeEmpty(), FieldValue::MakeText("jte")});
constexpr RowNumber kFirstRows = 2;
// Past this size the bank starts over, so loading it after each kill stays quick.
constexpr std::size_t kBankLimit = 8 << 20;

bool IsRecord(const QuestionBank& bank, RowNumber row, const Record& record) {
    return bank.Questions(row) == record.question && bank.Answers(row) == record.answer &&
           bank.Initials(row) == TextToInitials(record.question);
}

// Explains what is wrong with the bank's rows, or gives the empty text when every row after the
// first ones is an appended record or one whole import list.
std::string WholeRecordsProblem(const QuestionBank& bank) {
    if (bank.QuestionCount() < kFirstRows || bank.Questions(1) != "旧题一" ||
        bank.Questions(2) != "旧题二") {
        return "the first records are gone";
    }
    for (RowNumber row = kFirstRows + 1; row <= bank.QuestionCount();) {
        const std::string question(bank.Questions(row));
        if (IsAppendedQuestion(question)) {
            const long n = std::stol(question.substr(std::string("追加题").size()));
            if (!IsRecord(bank, row, AppendedRecord(n))) return "damaged record at " + question;
            ++row;
            continue;
        }
        int list = 0;
        while (list < kListCount && question != ImportList(list).front().question) ++list;
        if (list == kListCount) return "row " + std::to_string(row) + " is no known record";
        for (const Record& record : ImportList(list)) {
            if (row > bank.QuestionCount()) {
                return "import of list " + std::to_string(list) + " cut short";
            }
            if (!IsRecord(bank, row, record)) return "import damaged at row " + std::to_string(row);
            ++row;
        }
    }
    return {};
}

// The record SaveSettings writes, spelled out.
std::string Line(const Settings& s) {
    std::string line;
    for (const int value : {s.KeywordMinLen, s.PinyinMinLen, s.QuestionFontSize, s.AnswerFontSize,
                            s.EnterClears, s.AnswerLeft}) {
        line += (line.empty() ? "" : ",") + std::to_string(value);
    }
    return line + "\r\n";
}

class FaultedFolder {
public:
    FaultedFolder() {
        folder_.Write(kBankFileName, kFirstBank);
        SaveSettings(Settings(), folder_.Path(kSettingsFileName));
        for (int k = 0; k < kListCount; ++k) folder_.Write(ImportListName(k), ImportListFile(k));
        allowedSettings_.push_back(Settings());
        for (const Settings& s : SettingsVariants()) allowedSettings_.push_back(s);
        lastWhole_ = kFirstBank;
    }

    // Starts the helper, waits until it runs, lets it work for delay, then kills it.
    void RunAndKill(const char* mode, std::chrono::microseconds delay) {
        testing::StartedProgram helper(VORN_FAULT_HELPER, {folder_.Path(""), mode});
        char byte = 0;
        const std::size_t got = helper.Read(&byte, 1);
        std::this_thread::sleep_for(delay);
        const bool killed = helper.Kill();
        ASSERT_EQ(got, 1u) << "the helper did not start";
        ASSERT_TRUE(killed)
            << "the helper stopped by itself: an operation failed, or a sanitizer report";
    }

    void CheckBank() {
        QuestionBank bank;
        std::string status;
        ASSERT_TRUE(LoadData(folder_.Path(kBankFileName), bank, status));
        const std::string problem = WholeRecordsProblem(bank);
        ASSERT_EQ(problem, "");
        const std::string bytes = folder_.Read(kBankFileName);
        ASSERT_EQ(bytes.compare(0, lastWhole_.size(), lastWhole_), 0) << "earlier bytes changed";
        // Only an append that was cut short, and left its note, may leave an unfinished line;
        // the next append takes it away again.
        if (IsRegularFile(AppendNotePath(folder_.Path(kBankFileName)))) {
            ++interrupted_;
        } else {
            ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
            lastWhole_ = bytes;
        }
        if (bytes.size() > kBankLimit) {
            folder_.Write(kBankFileName, kFirstBank);
            std::filesystem::remove(AppendNotePath(folder_.Path(kBankFileName)));
            lastWhole_ = kFirstBank;
        }
    }

    // vorn.ini holds one of the saved records, whole, and loads as it; a temporary file left
    // beside it by a kill is never read.
    void CheckSettings() {
        const std::string bytes = folder_.Read(kSettingsFileName);
        const auto saved = std::find_if(allowedSettings_.begin(), allowedSettings_.end(),
                                        [&bytes](const Settings& s) { return Line(s) == bytes; });
        ASSERT_NE(saved, allowedSettings_.end())
            << "vorn.ini is neither the old nor the new content: [" << bytes << "]";
        EXPECT_TRUE(LoadSettings(folder_.Path(kSettingsFileName)) == *saved);
    }

    // Files other than the ones the test wrote; leftover temporary settings files are counted.
    std::vector<std::string> StrayFiles(int& settingsTemporaries) const {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path(""))) {
            const std::string name = entry.path().filename().string();
            const bool known = name == kBankFileName || name == kSettingsFileName ||
                               name.rfind("list_", 0) == 0 ||
                               entry.path().string() == AppendNotePath(folder_.Path(kBankFileName));
            if (IsTemporaryFileName(folder_.Path(kSettingsFileName), name)) {
                ++settingsTemporaries;
            } else if (!known) {
                stray.push_back(name);
            }
        }
        return stray;
    }

    const TempFolder& folder() const { return folder_; }
    // How many kills stopped an append part way (its note was still there).
    int interrupted() const { return interrupted_; }

private:
    TempFolder folder_;
    std::vector<Settings> allowedSettings_;
    std::string lastWhole_;
    int interrupted_ = 0;
};

struct FaultCase {
    const char* mode;
    int kills;
    int maxDelayMs;
};

// A kill test proves something only when kills land in the middle of writes; kills go on past
// the planned number, up to a limit, until this many have.
constexpr int kMidWriteKillsWanted = 3;
constexpr int kMostKillsPerPlanned = 10;

// How many kills so far stopped a write part way: an append that left its note, or a settings
// save that left its temporary file.
int MidWriteKills(const FaultedFolder& folder, const FaultCase& c) {
    int settingsTemporaries = 0;
    folder.StrayFiles(settingsTemporaries);
    return std::string(c.mode) == "settings" ? settingsTemporaries : folder.interrupted();
}

// Each start of a program on Windows takes most of a second: a fifth of the kills there, still
// going on until as many have landed in the middle of a write.
#ifdef _WIN32
constexpr int kKillShare = 5;
#else
constexpr int kKillShare = 1;
#endif

TEST(FaultKill, KilledWritesLeaveWholeFiles) {
    // An append reads the whole bank before it writes, which under the sanitizers takes longer
    // than the first 20 ms: its kills reach later too.
    const FaultCase cases[] = {{"import", 80 / kKillShare, 60},
                               {"append", 40 / kKillShare, 80},
                               {"settings", 40 / kKillShare, 20}};
    std::mt19937 random(20240612);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.mode);
        FaultedFolder folder;
        std::uniform_int_distribution<int> delay(0, c.maxDelayMs * 1000);
        int kills = 0;
        for (; kills < c.kills || (MidWriteKills(folder, c) < kMidWriteKillsWanted &&
                                   kills < c.kills * kMostKillsPerPlanned);
             ++kills) {
            const int kill = kills;
            SCOPED_TRACE("kill " + std::to_string(kill));
            ASSERT_NO_FATAL_FAILURE(
                folder.RunAndKill(c.mode, std::chrono::microseconds(delay(random))));
            ASSERT_NO_FATAL_FAILURE(folder.CheckBank());
            ASSERT_NO_FATAL_FAILURE(folder.CheckSettings());
        }
        // The next append finishes what a killed one left: a whole file and no note.
        const Record last = AppendedRecord(0);
        const std::string bank = folder.folder().Path(kBankFileName);
        ASSERT_TRUE(AppendRecord(bank, last.question, last.answer, TextToInitials(last.question)));
        EXPECT_FALSE(IsRegularFile(AppendNotePath(bank)));
        ASSERT_NO_FATAL_FAILURE(folder.CheckBank());

        int settingsTemporaries = 0;
        EXPECT_EQ(folder.StrayFiles(settingsTemporaries), std::vector<std::string>{});
        EXPECT_GE(MidWriteKills(folder, c), kMidWriteKillsWanted)
            << "too few kills landed in the middle of a write to show anything";
        std::printf(
            "%s: %d kills, %d appends in progress when killed, %d temporary settings files left\n",
            c.mode, kills, folder.interrupted(), settingsTemporaries);
    }
}

}  // namespace
}  // namespace vorn
