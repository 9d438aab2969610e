// vorn-care-bench [--records N]: lint and merge of a generated bank with planted duplicates,
// conflicts and stale initials, timed beside loading the same bank in the same run (medians of
// interleaved rounds), and checked: every planted record must be found, and nothing else. Then
// the same on the shapes a hostile or broken bank takes: one question with a different answer
// on every row, and random bytes.
// vorn-care-bench --write PATH [--records N] [--shape planted|one-question|random] only writes
// that bank and prints what it holds, for timing the vorn-cli commands as whole processes
// (care_bench.sh).
#include <sys/resource.h>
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
#include "search/index/bank_index.h"

namespace vorn::bench {
namespace {

constexpr int kRuns = 5;
constexpr std::size_t kDefaultRecords = 1000000;

// The one-question bank has one row for every this many records of the planted bank: 40,000 rows
// (1.5 MB) at the default size, where finding the repeats used to take seconds for every row.
constexpr std::size_t kOneQuestionEvery = 25;
// The random bank has about as many bytes as the planted bank.
constexpr std::size_t kRandomBytesPerRecord = 70;

enum class Shape { Planted, OneQuestion, Random };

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

void WriteOrExit(const std::string& path, const std::string& bytes) {
    if (!ReplaceFileAtomically(path, bytes)) {
        std::fprintf(stderr, "vorn-care-bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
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
    WriteOrExit(path, bytes);
    return planted;
}

// One generated question on every row, each time with another answer: every row after the first
// is a conflict with the first.
void WriteOneQuestionBank(std::size_t rows, const std::string& path) {
    BankGenerator generator;
    SyntheticRecord record;
    generator.Next(record);
    const std::string question = record.question, initials = record.initials;
    std::string bytes;
    for (std::size_t i = 0; i < rows; ++i) {
        generator.Next(record);
        record.answer += std::to_string(i);  // generated answers repeat; these may not
        record.question = question;
        record.initials = initials;
        bytes += FormatBankRecord(record);
    }
    WriteOrExit(path, bytes);
}

// Bytes of a fixed sequence of random numbers (not the generator's seed).
void WriteRandomBank(std::size_t size, const std::string& path) {
    std::uint64_t state = 0x853C49E6748FEA9Bull;
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        byte = static_cast<char>(state >> 56);
    }
    WriteOrExit(path, bytes);
}

// Processor time of the whole process, all threads, in milliseconds.
double ProcessorMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;  // processor time of all threads
};

// Times each job once per round, the jobs taking turns, so that a busy moment of the machine
// falls on all of them alike; returns the medians of each.
std::vector<Timing> InterleavedMedians(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::vector<double>> wall(jobs.size()), cpu(jobs.size());
    for (int round = 0; round < kRuns; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const double cpuStart = ProcessorMs();
            const auto start = std::chrono::steady_clock::now();
            jobs[j]();
            wall[j].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            cpu[j].push_back(ProcessorMs() - cpuStart);
        }
    }
    std::vector<Timing> medians;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        medians.push_back({Median(wall[j]), Median(cpu[j])});
    return medians;
}

bool Check(const char* what, std::size_t found, std::size_t expected) {
    std::printf("check %-30s found=%-8zu expected=%-8zu %s\n", what, found, expected,
                found == expected ? "ok" : "WRONG");
    return found == expected;
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Planted:
            return "planted";
        case Shape::OneQuestion:
            return "one-question";
        case Shape::Random:
            return "random";
    }
    return "";
}

// Writes the bank of a shape at the size that goes with records; prints what it holds.
void WriteBank(Shape shape, std::size_t records, const std::string& path) {
    switch (shape) {
        case Shape::Planted: {
            const Planted planted = WritePlantedBank(records, path);
            std::printf("planted: records=%zu duplicates=%zu conflicts=%zu stale=%zu\n", records,
                        planted.duplicates, planted.conflicts, planted.stale);
            return;
        }
        case Shape::OneQuestion: {
            const std::size_t rows = std::max<std::size_t>(2, records / kOneQuestionEvery);
            WriteOneQuestionBank(rows, path);
            std::printf("one-question: records=%zu duplicates=0 conflicts=%zu stale=0\n", rows,
                        rows - 1);
            return;
        }
        case Shape::Random:
            WriteRandomBank(records * kRandomBytesPerRecord, path);
            std::printf("random: bytes=%zu\n", records * kRandomBytesPerRecord);
            return;
    }
}

// Lint and the bank merged with itself on a bank of that shape, timed, the time per row set
// against lint's on the planted bank (plantedMsPerRow), and checked: the merge leaves out the
// whole second copy and lint's duplicates in the first, and keeps lint's conflicts.
bool RunHostileShape(Shape shape, std::size_t records, const std::string& folder,
                     double plantedMsPerRow) {
    const std::string bank = folder + "/" + ShapeName(shape) + ".dat";
    const std::string merged = folder + "/merged.dat";
    std::printf("%s bank: ", ShapeName(shape));
    WriteBank(shape, records, bank);
    LintReport report;
    MergeResult result;
    const std::vector<Timing> timings = InterleavedMedians({
        [&] {
            LoadedBankFile file;
            LoadBankFile(bank, file);
            report = LintBank(file);
        },
        [&] {
            LoadedBankFile first, second;
            LoadBankFile(bank, first);
            LoadBankFile(bank, second);
            result = MergeBanks({&first, &second}, false);
            const FileWriteLock lock(merged);
            SaveMergedBank(lock, merged, result.bytes, false, StampFile(merged));
        },
    });
    const std::size_t rows = report.records;
    const std::size_t duplicates = report.Count(LintKind::Duplicate);
    const std::size_t conflicts = report.Count(LintKind::Conflict);
    bool ok = true;
    if (shape == Shape::OneQuestion) {
        ok &= Check("one question: lint duplicates", duplicates, 0);
        ok &= Check("one question: lint conflicts", conflicts, rows - 1);
    }
    ok &= Check("merge records written", result.recordsWritten, rows - duplicates);
    ok &= Check("merge duplicates left out", result.dropped, rows + duplicates);
    ok &= Check("merge conflicts kept", result.conflicts, conflicts);
    const double msPerRow = timings[0].wallMs / static_cast<double>(std::max<std::size_t>(rows, 1));
    std::printf("lint %-12s %zu rows   median_ms=%.1f cpu_ms=%.1f per_row_vs_planted=%.2f\n",
                ShapeName(shape), rows, timings[0].wallMs, timings[0].cpuMs,
                msPerRow / plantedMsPerRow);
    std::printf("merge %-11s with itself median_ms=%.1f cpu_ms=%.1f\n", ShapeName(shape),
                timings[1].wallMs, timings[1].cpuMs);
    ::unlink(bank.c_str());
    ::unlink(merged.c_str());
    return ok;
}

int Run(std::size_t records) {
    char folder[] = "/tmp/vorn-care-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    const std::string bank = std::string(folder) + "/vorn.dat";
    const std::string merged = std::string(folder) + "/merged.dat";
    const Planted planted = WritePlantedBank(records, bank);

    LintReport report;
    MergeResult result;
    const std::vector<Timing> timings = InterleavedMedians({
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
    const double loadMs = timings[0].wallMs, lintMs = timings[1].wallMs,
                 mergeMs = timings[2].wallMs;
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
    std::printf("load (vorn-cli load's work)   median_ms=%.1f cpu_ms=%.1f\n", loadMs,
                timings[0].cpuMs);
    std::printf("lint (read, check)            median_ms=%.1f cpu_ms=%.1f ratio=%.2f\n", lintMs,
                timings[1].cpuMs, lintMs / loadMs);
    std::printf("merge bank with itself, saved median_ms=%.1f cpu_ms=%.1f ratio=%.2f\n", mergeMs,
                timings[2].cpuMs, mergeMs / loadMs);

    const double lintMsPerRow = lintMs / static_cast<double>(records);
    ok &= RunHostileShape(Shape::OneQuestion, records, folder, lintMsPerRow);
    ok &= RunHostileShape(Shape::Random, records, folder, lintMsPerRow);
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
    using vorn::bench::Shape;
    std::size_t records = vorn::bench::kDefaultRecords;
    std::string writeTo;
    Shape shape = Shape::Planted;
    bool usable = true;
    for (int i = 1; i + 1 < argc && usable; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--records") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), records);
            usable = error == std::errc() && end == value.data() + value.size() && records != 0;
        } else if (option == "--shape") {
            const Shape shapes[] = {Shape::Planted, Shape::OneQuestion, Shape::Random};
            usable = false;
            for (const Shape s : shapes) {
                if (value == vorn::bench::ShapeName(s)) {
                    shape = s;
                    usable = true;
                }
            }
        } else {
            usable = option == "--write";
            writeTo = value;
        }
    }
    if (!usable || argc % 2 == 0 || (shape != Shape::Planted && writeTo.empty())) {
        std::fprintf(stderr,
                     "usage: vorn-care-bench [--records N] [--write PATH "
                     "[--shape planted|one-question|random]]\n");
        return 2;
    }
    if (!writeTo.empty()) {
        vorn::bench::WriteBank(shape, records, writeTo);
        return 0;
    }
    return vorn::bench::Run(records);
}
