// vorn-care-bench [--records N]: lint and merge of a generated bank with planted duplicates,
// conflicts and stale initials, timed beside loading the same bank in the same run (medians of
// interleaved rounds), and checked: every planted record must be found, and nothing else.
// vorn-care-bench --write PATH [--records N] only writes that bank and prints what it planted,
// for timing the vorn-cli commands as whole processes (care_bench.sh).
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bank/record_file.h"
#include "bank_generator.h"
#include "care/bank_lint.h"
#include "care/bank_merge.h"
#include "platform/file_io.h"
#include "search/bank_index.h"

namespace vorn::bench {
namespace {

constexpr int kRuns = 5;
constexpr std::size_t kDefaultRecords = 1000000;

// One record in 50 repeats an earlier one (with a space added or its question mark half-width),
// one in 50 asks an earlier question with another answer, one in 200 has hand-edited initials.
constexpr std::size_t kDuplicateEvery = 50;
constexpr std::size_t kDuplicateAt = 49;
constexpr std::size_t kConflictAt = 24;
constexpr std::size_t kStaleEvery = 200;
constexpr std::size_t kStaleAt = 7;
// Planted records copy the generated record this many places back, so no two copy one record.
constexpr std::size_t kDuplicateDistance = 20;
constexpr std::size_t kConflictDistance = 10;

struct Planted {
    std::size_t duplicates = 0;
    std::size_t conflicts = 0;
    std::size_t stale = 0;
};

std::string FormatBankRecord(const SyntheticRecord& record) {
    return FormatRecord({FieldValue::FromText(record.question), FieldValue::FromText(record.answer),
                         FieldValue::FromText(record.initials)});
}

// The same question as people retype it: the closing full-width question mark half-width, or
// else a space after the first character.
std::string Retyped(const std::string& question) {
    constexpr char kFullWidthQuestionMark[] = "？";
    const std::size_t mark = question.rfind(kFullWidthQuestionMark);
    if (mark != std::string::npos) {
        return question.substr(0, mark) + "?" + question.substr(mark + 3);
    }
    const std::size_t first = static_cast<unsigned char>(question[0]) < 0x80 ? 1 : 3;
    return question.substr(0, first) + " " + question.substr(first);
}

Planted WritePlantedBank(std::size_t records, const std::string& path) {
    BankGenerator generator;
    std::vector<SyntheticRecord> generated;  // the records generated so far, in order
    Planted planted;
    std::string bytes;
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t slot = i % kDuplicateEvery;
        SyntheticRecord record;
        if (slot == kDuplicateAt && generated.size() >= kDuplicateDistance) {
            record = generated[generated.size() - kDuplicateDistance];
            record.question = Retyped(record.question);
            ++planted.duplicates;
        } else if (slot == kConflictAt && generated.size() >= kConflictDistance) {
            record = generated[generated.size() - kConflictDistance];
            record.answer += "乙";
            ++planted.conflicts;
        } else {
            generator.Next(record);
            generated.push_back(record);
            if (i % kStaleEvery == kStaleAt) {
                record.initials.pop_back();
                ++planted.stale;
            }
        }
        bytes += FormatBankRecord(record);
    }
    if (!ReplaceFileAtomically(path, bytes)) {
        std::fprintf(stderr, "vorn-care-bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return planted;
}

// Times each job once per round, the jobs taking turns, so that a busy moment of the machine
// falls on all of them alike; returns the median of each.
std::vector<double> InterleavedMediansMs(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::vector<double>> times(jobs.size());
    for (int round = 0; round < kRuns; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const auto start = std::chrono::steady_clock::now();
            jobs[j]();
            times[j].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& t : times) {
        std::nth_element(t.begin(), t.begin() + kRuns / 2, t.end());
        medians.push_back(t[kRuns / 2]);
    }
    return medians;
}

bool Check(const char* what, std::size_t found, std::size_t expected) {
    std::printf("check %-30s found=%-8zu expected=%-8zu %s\n", what, found, expected,
                found == expected ? "ok" : "WRONG");
    return found == expected;
}

int Run(std::size_t records) {
    char folder[] = "/tmp/vorn-care-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    const std::string bank = std::string(folder) + "/vorn.dat";
    const std::string merged = std::string(folder) + "/merged.dat";
    const Planted planted = WritePlantedBank(records, bank);

    LintReport report;
    MergeResult result;
    const std::vector<double> ms = InterleavedMediansMs({
        // The floor: what vorn-cli load does, as the window does at start-up.
        [&] {
            QuestionBank loaded;
            std::string status;
            LoadData(bank, loaded, status);
            const BankIndex index(loaded);
        },
        [&] {
            LoadedBankFile file;
            LoadBankFile(bank, file);
            report = LintBank(file);
        },
        // The bank merged with itself: the planted bank without its duplicates.
        [&] {
            const FileWriteLock lock(merged);
            const FileStamp read = StampFile(merged);
            LoadedBankFile first, second;
            LoadBankFile(bank, first);
            LoadBankFile(bank, second);
            result = MergeBanks({&first, &second}, false);
            SaveMergedBank(lock, merged, result.bytes, false, read);
        },
    });
    const double loadMs = ms[0], lintMs = ms[1], mergeMs = ms[2];
    LoadedBankFile mergedFile;
    LoadBankFile(merged, mergedFile);
    const LintReport mergedReport = LintBank(mergedFile);

    std::printf("bank: %zu records, planted %zu duplicates, %zu conflicts, %zu stale initials\n",
                records, planted.duplicates, planted.conflicts, planted.stale);
    bool ok = Check("lint duplicates", report.Count(LintKind::Duplicate), planted.duplicates);
    ok &= Check("lint conflicts", report.Count(LintKind::Conflict), planted.conflicts);
    ok &= Check("lint stale initials", report.Count(LintKind::Initials), planted.stale);
    ok &= Check("lint findings in all", report.findings.size(),
                planted.duplicates + planted.conflicts + planted.stale);
    ok &= Check("merge records written", result.recordsWritten, records - planted.duplicates);
    ok &= Check("merge duplicates left out", result.dropped, records + planted.duplicates);
    ok &= Check("merge conflicts kept", result.conflicts, planted.conflicts);
    ok &= Check("merged bank duplicates", mergedReport.Count(LintKind::Duplicate), 0);
    ok &= Check("merged bank conflicts", mergedReport.Count(LintKind::Conflict), planted.conflicts);
    std::printf("load (vorn-cli load's work)   median_ms=%.1f\n", loadMs);
    std::printf("lint (read, check)            median_ms=%.1f ratio=%.2f\n", lintMs,
                lintMs / loadMs);
    std::printf("merge bank with itself, saved median_ms=%.1f ratio=%.2f\n", mergeMs,
                mergeMs / loadMs);
    std::printf("summary: records=%zu lint_ratio=%.2f merge_ratio=%.2f checks=%s\n", records,
                lintMs / loadMs, mergeMs / loadMs, ok ? "ok" : "FAILED");
    ::unlink(bank.c_str());
    ::unlink(merged.c_str());
    ::rmdir(folder);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    std::size_t records = vorn::bench::kDefaultRecords;
    std::string writeTo;
    bool usable = true;
    for (int i = 1; i + 1 < argc && usable; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--records") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), records);
            usable = error == std::errc() && end == value.data() + value.size() && records != 0;
        } else {
            usable = option == "--write";
            writeTo = value;
        }
    }
    if (!usable || argc % 2 == 0) {
        std::fprintf(stderr, "usage: vorn-care-bench [--records N] [--write PATH]\n");
        return 2;
    }
    if (!writeTo.empty()) {
        const auto planted = vorn::bench::WritePlantedBank(records, writeTo);
        std::printf("planted: records=%zu duplicates=%zu conflicts=%zu stale=%zu\n", records,
                    planted.duplicates, planted.conflicts, planted.stale);
        return 0;
    }
    return vorn::bench::Run(records);
}
