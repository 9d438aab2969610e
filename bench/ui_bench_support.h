// What the benchmarks of the real main window share: key state and key synthesis that stay idle,
// messages that never block, a generated bank written as a bank file, percentiles, the process's
// processor time and the system's load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bank_generator.h"
#include "fake_keys.h"
#include "window_fakes.h"

namespace vorn::bench {

// The keyboard is never polled: the monitoring box stays unticked.
using IdleKeyState = vorn::testing::FakeKeyState;
using IdleKeySynth = vorn::testing::FakeKeySynth;
using SilentMessages = vorn::testing::RecordingMessageSink;

// Writes the first records of the generated bank as a bank file; source gets the record
// numbered sourceRecord (from 1).
void WriteBank(std::size_t records, const std::string& path, std::size_t sourceRecord,
               SyntheticRecord& source);

struct Percentiles {
    double p50 = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

// Nearest-rank percentiles of a non-empty set of times.
Percentiles Summarise(std::vector<double> times);

// This process's processor time, every thread, in milliseconds.
double ProcessMs();

// The system's load average over the last minute, as the kernel gives it.
std::string LoadAverage();

}  // namespace vorn::bench
