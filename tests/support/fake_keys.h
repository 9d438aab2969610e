// Stand-ins for the keyboard: key state and key synthesis without a desktop. They need neither
// Qt nor X11, so the core's tests, the window's tests and the benchmarks all use them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_state.h"
#include "platform/key_synth.h"

namespace vorn::testing {

// Keys the test types between ticks; none typed, it stays idle. A key counts as typed once:
// the query that finds it forgets it.
class FakeKeyState : public KeyState {
public:
    explicit FakeKeyState(std::string unavailable = "") : unavailable_(std::move(unavailable)) {}

    // Keys typed before the next tick, by virtual-key number.
    void Type(int virtualKey) { typed_.at(virtualKey) = true; }
    // Keys typed that no query has asked about yet.
    std::size_t Pending() const {
        std::size_t pending = 0;
        for (const bool typed : typed_) pending += typed ? 1 : 0;
        return pending;
    }
    void Forget() { typed_.fill(false); }

    // Whether keys typed elsewhere are being collected now.
    bool Listening() const { return listening_; }

    void Listen() override { listening_ = true; }
    void StopListening() override { listening_ = false; }
    void Refresh() override {}
    bool Typed(int virtualKey) override { return std::exchange(typed_.at(virtualKey), false); }
    std::string Unavailable() const override { return unavailable_; }

private:
    std::string unavailable_;
    // By virtual-key number; an array, so that asking costs next to nothing where the
    // benchmarks time the tick's own work.
    std::array<bool, 256> typed_{};
    bool listening_ = false;
};

struct KeyEvent {
    int key;
    bool down;
};

// The key events that arrive before one tick.
using TickEvents = std::vector<KeyEvent>;

// Key state played from a script: each Refresh takes in the next tick's events, and queries
// answer as the real state does (down now and pressed since that key's last query). Every query
// is recorded.
class ScriptedKeyState final : public KeyState {
public:
    explicit ScriptedKeyState(std::vector<TickEvents> ticks) : ticks_(std::move(ticks)) {}

    // The monitor's box decides about listening; a tick never does.
    void Listen() override {}
    void StopListening() override {}
    void Refresh() override {
        if (refreshes_ < ticks_.size()) {
            for (const KeyEvent& event : ticks_[refreshes_]) {
                down_.at(event.key) = event.down;
                pressed_.at(event.key) = pressed_.at(event.key) || event.down;
            }
        }
        ++refreshes_;
    }

    bool Typed(int virtualKey) override {
        queries_.push_back(virtualKey);
        const bool typed = down_.at(virtualKey) && pressed_.at(virtualKey);
        pressed_.at(virtualKey) = false;
        return typed;
    }

    std::string Unavailable() const override { return {}; }

    std::size_t refreshes() const { return refreshes_; }
    const std::vector<int>& queries() const { return queries_; }
    void ForgetQueries() { queries_.clear(); }

private:
    std::vector<TickEvents> ticks_;
    std::size_t refreshes_ = 0;
    std::array<bool, 256> down_{};
    std::array<bool, 256> pressed_{};
    std::vector<int> queries_;
};

// Records every synthesised event with the time of a clock that only sleeping advances; sends
// nothing anywhere.
class FakeKeySynth final : public KeySynth {
public:
    explicit FakeKeySynth(std::string unavailable = "") : unavailable_(std::move(unavailable)) {}

    void KeyDown(int virtualKey) override { Record("down " + std::to_string(virtualKey)); }
    void KeyUp(int virtualKey) override { Record("up " + std::to_string(virtualKey)); }
    void Sleep(int milliseconds) override {
        Record("sleep " + std::to_string(milliseconds));
        nowMs_ += milliseconds;
    }
    std::string Unavailable() const override { return unavailable_; }

    const std::vector<std::string>& events() const { return events_; }

private:
    void Record(const std::string& what) {
        events_.push_back(std::to_string(nowMs_) + "ms " + what);
    }

    std::string unavailable_;
    int nowMs_ = 0;
    std::vector<std::string> events_;
};

}  // namespace vorn::testing
