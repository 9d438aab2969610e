// vorn-monitor-bench [--ticks N]: what one tick of the keyboard monitor costs while it watches
// and nobody types, the tick that runs every 30 ms for as long as monitoring is on. Each tick is
// timed alone; percentiles over N ticks. Measured with a key state that answers from memory
// (the tick's own work: every key of the fixed list and the sweep asked about) and, when an X
// display is there, with the X11 key state listening (its Refresh reads the connection too).
// The floor, from the same run, is a tick with the monitoring box unticked.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/keyboard_monitor.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "ui_bench_support.h"

namespace vorn::bench {
namespace {

constexpr std::size_t kDefaultTicks = 100000;
constexpr double kTickIntervalUs = 30000;

class QueryBox final : public MonitorTarget {
public:
    explicit QueryBox(bool ticked) : ticked_(ticked) {}
    bool MonitorTicked() const override { return ticked_; }
    std::string QueryText() const override { return text_; }
    void SetQueryText(const std::string& utf8) override { text_ = utf8; }
    void EmptyVisibleLists() override {}
    void ClearLists() override {}
    void Dispatch() override {}

private:
    bool ticked_;
    std::string text_;
};

struct Percentiles {
    double p50;
    double p99;
    double max;
};

Percentiles TimeTicks(KeyState& keys, bool ticked, std::size_t ticks) {
    IdleKeySynth synth;
    QueryBox box(ticked);
    std::vector<double> us;
    us.reserve(ticks);
    for (std::size_t i = 0; i < ticks; ++i) {
        const auto start = std::chrono::steady_clock::now();
        MonitorTick(keys, synth, box);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], us.back()};
}

void Print(const char* name, const Percentiles& p) {
    std::printf("%-36s p50_us=%.2f p99_us=%.2f max_us=%.1f share_of_30ms=%.5f%%\n", name, p.p50,
                p.p99, p.max, 100 * p.p50 / kTickIntervalUs);
}

int Run(std::size_t ticks) {
    std::printf("vorn-monitor-bench: %zu ticks each\n", ticks);
    IdleKeyState idle;
    const Percentiles floor = TimeTicks(idle, false, ticks);
    Print("floor: box unticked", floor);
    const Percentiles memory = TimeTicks(idle, true, ticks);
    Print("tick, key state in memory", memory);
    std::unique_ptr<KeyState> x11 = CreateKeyState();
    double x11P50 = 0;
    if (x11->Unavailable().empty()) {
        x11->Listen();
        const Percentiles real = TimeTicks(*x11, true, ticks);
        Print("tick, X11 key state listening", real);
        x11P50 = real.p50;
        x11->StopListening();
    } else {
        std::printf("tick, X11 key state: not measured (%s)\n", x11->Unavailable().c_str());
    }
    std::printf("summary: ticks=%zu floor_us=%.2f memory_us=%.2f x11_us=%.2f\n", ticks, floor.p50,
                memory.p50, x11P50);
    return 0;
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    std::size_t ticks = vorn::bench::kDefaultTicks;
    if (argc == 3 && std::string_view(argv[1]) == "--ticks") {
        const std::string_view count = argv[2];
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), ticks);
        if (error != std::errc() || end != count.data() + count.size()) ticks = 0;
    } else if (argc != 1) {
        ticks = 0;
    }
    if (ticks == 0) {
        std::fprintf(stderr, "usage: vorn-monitor-bench [--ticks N]\n");
        return 2;
    }
    return vorn::bench::Run(ticks);
}
