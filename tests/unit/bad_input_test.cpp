// Bad input of every kind: bank, import and settings files with broken bytes and odd shapes,
// folders, devices and FIFOs where a file is expected, files that cannot be read or written, a
// full disk, and odd queries. Whatever arrives: no crash, no hang, the outcome the code reports,
// and every file on disk byte for byte as it was unless the operation succeeded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "address_sanitizer.h"
#include "bad_input_records.h"
#include "bank/question_bank.h"
#include "bank/settings_store.h"
#include "import/import_questions.h"
#include "loading/indexed_bank_load.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"
#include "temp_folder.h"
#include "unprivileged_run.h"

namespace vorn {
namespace {

using testing::kOldBank;
using testing::ManyRecords;
using testing::TempFolder;
using testing::TenMegabyteLine;
namespace fs = std::filesystem;

// Every entry of a folder with its bytes (regular files) or its kind, to compare before/after.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.Path(""))) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            entries[name] = folder.Read(name);
        } else {
            entries[name] = entry.is_directory() ? "folder" : "special file";
        }
    }
    return entries;
}

Settings Make(int k, int p, int q, int a, int e, int l) { return {k, p, q, a, e, l}; }

// Something put where a file named name is expected; gives the path to use.
using Place = std::function<std::string(const TempFolder&, const std::string& name)>;

const Place kMissing = [](const TempFolder& f, const std::string& name) { return f.Path(name); };
const Place kFolder = [](const TempFolder& f, const std::string& name) {
    fs::create_directory(f.Path(name));
    return f.Path(name);
};
const Place kFifo = [](const TempFolder& f, const std::string& name) {
    ::mkfifo(f.Path(name).c_str(), 0644);
    return f.Path(name);
};
Place LinkTo(const char* device) {
    return [device](const TempFolder& f, const std::string& name) {
        fs::create_symlink(device, f.Path(name));
        return f.Path(name);
    };
}
// A path that runs through an ordinary file, as if it were a folder.
const Place kThroughAFile = [](const TempFolder& f, const std::string& name) {
    f.Write("plain", "x");
    return f.Path("plain/" + name);
};
// Regular files that fail every read, even for root.
const Place kReadFails = [](const TempFolder&, const std::string&) {
    return std::string("/proc/self/mem");
};
// Regular files that refuse every write, even for root.
const Place kWriteFails = [](const TempFolder&, const std::string&) {
    return std::string("/proc/version");
};

struct PlaceCase {
    const char* name;
    Place place;
};

// What cannot be read as a file, and what cannot be written as one.
const PlaceCase kUnreadableFiles[] = {
    {"missing", kMissing},
    {"a folder", kFolder},
    {"a FIFO", kFifo},
    {"/dev/zero", LinkTo("/dev/zero")},
    {"/dev/full", LinkTo("/dev/full")},
    {"a path through a file", kThroughAFile},
    {"a file every read of which fails", kReadFails},
};
const PlaceCase kUnwritableFiles[] = {
    {"a folder", kFolder},
    {"a FIFO", kFifo},
    {"/dev/zero", LinkTo("/dev/zero")},
    {"/dev/full", LinkTo("/dev/full")},
    {"a path through a file", kThroughAFile},
    {"a file every write to which fails", kWriteFails},
};

TEST(BadInput, ABankThatIsNoReadableFileIsReportedAndLeftAlone) {
    for (const PlaceCase& c : kUnreadableFiles) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = c.place(folder, kBankFileName);
        const auto before = Snapshot(folder);
        QuestionBank bank;
        std::string status = "unchanged";
        EXPECT_FALSE(LoadData(path, bank, status));
        EXPECT_EQ(status, kLoadFailedText);
        EXPECT_EQ(bank.QuestionCount(), 0u);
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST(BadInput, ImportFromOrIntoWhatIsNoFileChangesNothing) {
    const auto check = [](const char* name, const std::string& list, const std::string& bank,
                          const TempFolder& folder,
                          const std::map<std::string, std::string>& before) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ImportQuestions(list, bank).ok);
        EXPECT_EQ(Snapshot(folder), before);
    };
    for (const PlaceCase& c : kUnreadableFiles) {
        TempFolder folder;
        const std::string bank = folder.Write(kBankFileName, kOldBank);
        const std::string list = c.place(folder, "list.txt");
        check(c.name, list, bank, folder, Snapshot(folder));
    }
    for (const PlaceCase& c : kUnwritableFiles) {
        TempFolder folder;
        const std::string list = folder.Write("list.txt", "\"q\",\"a\"\r\n");
        const std::string bank = c.place(folder, kBankFileName);
        check(c.name, list, bank, folder, Snapshot(folder));
    }
}

// Lets regular files grow no further than limit bytes, as a full disk does: a write past it
// fails (EFBIG) instead of raising SIGXFSZ. Works for root too.
class FullDisk {
public:
    explicit FullDisk(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit full = old_;
        full.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

TEST(BadInput, AFullDiskIsReportedAndChangesNothing) {
    TempFolder folder;
    const std::string bank = folder.Write(kBankFileName, kOldBank);
    const std::string ini = folder.Path(kSettingsFileName);
    ASSERT_TRUE(SaveSettings(Settings(), ini));
    const std::string list = folder.Write("list.txt", ManyRecords(100000, 2));
    const auto before = Snapshot(folder);
    // Room for part of what is written, so each write is cut short part way, as on a real disk.
    {
        FullDisk full(1 << 20);
        EXPECT_FALSE(ImportQuestions(list, bank).ok);
    }
    EXPECT_EQ(Snapshot(folder), before);
    {
        FullDisk full(256);
        EXPECT_FALSE(AppendRecord(bank, std::string(1000, 'q'), "a", "q"));
    }
    EXPECT_EQ(Snapshot(folder), before);
    {
        FullDisk full(4);
        EXPECT_FALSE(SaveSettings(Make(2, 4, 16, 8, 1, 1), ini));
    }
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(LoadSettings(ini), Settings());
}

TEST(BadInput, FilesWithoutPermissionAreReportedAndLeftAlone) {
    const auto run = testing::RunWherePermissionsApply(
        [] {
            TempFolder folder;
            const std::string bank = folder.Write(kBankFileName, kOldBank);
            const std::string list = folder.Write("list.txt", "\"q\",\"a\"\r\n");
            const std::string ini = folder.Write(kSettingsFileName, "2,4,16,8,1,1\r\n");
            const auto before = Snapshot(folder);

            ::chmod(list.c_str(), 0);
            EXPECT_FALSE(ImportQuestions(list, bank).ok);
            ::chmod(list.c_str(), 0644);
            ::chmod(bank.c_str(), 0444);
            EXPECT_FALSE(ImportQuestions(list, bank).ok);
            EXPECT_FALSE(AppendRecord(bank, "问", "答", "w"));
            ::chmod(bank.c_str(), 0);
            QuestionBank loaded;
            std::string status;
            EXPECT_FALSE(LoadData(bank, loaded, status));
            EXPECT_EQ(status, kLoadFailedText);
            ::chmod(bank.c_str(), 0644);
            ::chmod(folder.Path("").c_str(), 0555);
            EXPECT_FALSE(SaveSettings(Settings(), ini));
            ::chmod(folder.Path("").c_str(), 0755);
            EXPECT_EQ(Snapshot(folder), before);
        },
        [] { return ::testing::Test::HasFailure(); });
    if (run == testing::UnprivilegedRun::NoUser) {
        GTEST_SKIP() << "root ignores permission bits: name an unprivileged user in VORN_TEST_USER";
    }
    EXPECT_EQ(run, testing::UnprivilegedRun::Passed);
}

using testing::kAddressSanitizer;

std::size_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs step in a child process whose address space may grow by extraBytes only, as a machine
// short of memory would let it; gives what RunInChildProcess gives.
int WithLittleMemory(std::size_t extraBytes, const std::function<int()>& step) {
    return testing::RunInChildProcess(
        [extraBytes] {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = AddressSpaceInUse() + extraBytes;
            return ::setrlimit(RLIMIT_AS, &limit) == 0;
        },
        step);
}

// 0 when the bank is empty and the status says memory ran out; 1 when it loaded; 2 otherwise.
int OutOfMemoryOutcome(const QuestionBank& bank, const std::string& status) {
    if (status != kOutOfMemoryText) return status.rfind("题库文件载入完成", 0) == 0 ? 1 : 2;
    return bank.QuestionCount() == 0 ? 0 : 2;
}

// Running out of memory on a huge bank ends the loading with a status text, never the program.
TEST(BadInput, RunningOutOfMemoryWhileLoadingIsAStatusText) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own allocator ends the program";
    TempFolder folder;
    const std::string bank = folder.Write(kBankFileName, ManyRecords(1000000, 3));
    const std::size_t fileBytes = fs::file_size(bank);
    QuestionBank loaded;
    std::string status;
    ASSERT_TRUE(LoadData(bank, loaded, status)) << "enough memory here";
    ASSERT_EQ(loaded.QuestionCount(), 1000000u);

    struct LimitCase {
        const char* name;
        std::size_t extraBytes;
    };
    const LimitCase loading[] = {
        {"no room for the file", 1 << 20},
        // The columns (text and four-byte row starts) need about as much as the file holds.
        {"room for half the columns", fileBytes / 2},
    };
    for (const LimitCase& c : loading) {
        EXPECT_EQ(WithLittleMemory(c.extraBytes,
                                   [&bank] {
                                       QuestionBank little;
                                       std::string littleStatus;
                                       if (LoadData(bank, little, littleStatus)) return 1;
                                       return OutOfMemoryOutcome(little, littleStatus);
                                   }),
                  0)
            << c.name;
    }
    // Loaded, with no room left to fold the columns for the searches.
    EXPECT_EQ(WithLittleMemory(1 << 20,
                               [&loaded, &status] {
                                   const auto index = BuildBankIndex(loaded, status);
                                   return OutOfMemoryOutcome(loaded, status);
                               }),
              0);
    // With memory enough, the index is built and the bank and its status stay.
    const auto index = BuildBankIndex(loaded, status);
    EXPECT_EQ(OutOfMemoryOutcome(loaded, status), 1);
    EXPECT_EQ(loaded.QuestionCount(), 1000000u);
}

// The programs' load, which builds the search index in the same pass, ends the same way.
TEST(BadInput, RunningOutOfMemoryWhileLoadingWithTheIndexIsAStatusText) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own allocator ends the program";
    TempFolder folder;
    const std::string bank = folder.Write(kBankFileName, ManyRecords(1000000, 3));
    const std::size_t fileBytes = fs::file_size(bank);
    for (const std::size_t extraBytes : {std::size_t{1} << 20, fileBytes + fileBytes / 2}) {
        SCOPED_TRACE(extraBytes);
        EXPECT_EQ(WithLittleMemory(extraBytes,
                                   [&bank] {
                                       QuestionBank little;
                                       std::string status;
                                       std::unique_ptr<BankIndex> index;
                                       const bool loaded =
                                           LoadIndexedBank(bank, little, index, status);
                                       if (index == nullptr || index->Questions().RowCount() !=
                                                                   little.QuestionCount()) {
                                           return 2;
                                       }
                                       return loaded ? 1 : OutOfMemoryOutcome(little, status);
                                   }),
                  0);
    }
}

TEST(BadInput, SettingsFilesFallBackToDefaultsFieldByField) {
    struct Case {
        const char* name;
        std::string content;
        Settings expected;
    };
    const Case cases[] = {
        {"empty", "", Settings()},
        {"short", "2,4", Make(2, 4, 10, 10, 0, 0)},
        {"text", "快速,\"slow\",x1,1x,,yes\r\n", Settings()},
        {"negative numbers", "-2,-4,-16,-8,-1,-0\r\n", Make(3, 7, 10, 10, 0, 0)},
        {"huge numbers", "4294967298,2147483652,1e9,4294967304,1,0\r\n", Make(3, 7, 10, 10, 1, 0)},
        {"only line ends", "\r\n\n\r", Settings()},
        {"NUL and invalid bytes", std::string("\0,\xFF\xFE,\x81,8\0,1,1", 13),
         Make(3, 7, 10, 10, 1, 1)},
        {"a 10 MB line", TenMegabyteLine(), Settings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string ini = folder.Write(kSettingsFileName, c.content);
        EXPECT_EQ(LoadSettings(ini), c.expected);
        EXPECT_EQ(folder.Read(kSettingsFileName), c.content);
    }
    for (const PlaceCase& c : kUnreadableFiles) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string ini = c.place(folder, kSettingsFileName);
        const auto before = Snapshot(folder);
        EXPECT_EQ(LoadSettings(ini), Settings());
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST(BadInput, SettingsThatCannotBeSavedLeaveTheOldFile) {
    const Place kFolderWithFile = [](const TempFolder& f, const std::string& name) {
        fs::create_directory(f.Path(name));
        f.Write(name + "/inside", "kept");
        return f.Path(name);
    };
    const PlaceCase cases[] = {
        {"a folder of that name", kFolderWithFile},
        {"a path through a file", kThroughAFile},
        {"a folder that takes no new files",
         [](const TempFolder&, const std::string& name) { return "/proc/self/" + name; }},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string ini = c.place(folder, kSettingsFileName);
        const auto before = Snapshot(folder);
        EXPECT_FALSE(SaveSettings(Make(2, 4, 16, 8, 1, 1), ini));
        EXPECT_EQ(Snapshot(folder), before);
    }
}

}  // namespace
}  // namespace vorn
