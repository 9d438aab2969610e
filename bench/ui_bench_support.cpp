/*
 * Writes a generated bank as one bank file, and gives the benchmarks nearest-rank percentiles,
 * this process's user plus system processor time, and the kernel's one-minute load.
 */
#include "ui_bench_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "bank/record_file.h"

namespace vorn::bench {

// Records are numbered from 1, so a sourceRecord of 0 or above records leaves source untouched.
void WriteBank(std::size_t records, const std::string& path, std::size_t sourceRecord,
               SyntheticRecord& source) {
    BankGenerator generator;
    SyntheticRecord record;
    std::string bytes;
    for (std::size_t i = 1; i <= records; ++i) {
        generator.Next(record);
        if (i == sourceRecord) source = record;
        // An empty column is written as an empty field, not as empty text.
        const auto field = [](const std::string& text) {
            return text.empty() ? FieldValue::MakeEmpty() : FieldValue::MakeText(text);
        };
        bytes +=
            FormatRecord({field(record.question), field(record.answer), field(record.initials)});
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

Percentiles Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const auto at = [&times](double fraction) {
        // Nearest rank, e.g. 20 times at 0.95 gives rank 19, index 18; the 99th percentile also
        // lands at index 19, the maximum.
        const auto rank = static_cast<std::size_t>(std::ceil(fraction * times.size()));
        return times[std::max<std::size_t>(rank, 1) - 1];
    };
    return {at(0.5), at(0.95), at(0.99), times.back()};
}

double ProcessMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are converted to milliseconds separately and summed.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string minute;
    file >> minute;
    // An unreadable file leaves minute empty.
    return minute.empty() ? std::string("unknown") : minute;
}

}  // namespace vorn::bench
