// The main window as the keyboard monitor's tick sees it, recording what it was asked to do.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "monitor/keyboard_monitor.h"

namespace vorn::testing {

// What the tick asked of the window, in order.
class RecordingTarget final : public MonitorTarget {
public:
    RecordingTarget(bool ticked, std::string text) : ticked_(ticked), text_(std::move(text)) {}

    bool MonitorTicked() const override { return ticked_; }
    std::string QueryText() const override { return text_; }
    void SetQueryText(const std::string& utf8) override {
        text_ = utf8;
        calls_.push_back("set " + utf8);
    }
    void EmptyVisibleLists() override { calls_.push_back("empty lists 1 and 2"); }
    void ClearLists() override { calls_.push_back("clear lists"); }
    void Dispatch() override { calls_.push_back("dispatch"); }

    const std::string& text() const { return text_; }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    bool ticked_;
    std::string text_;
    std::vector<std::string> calls_;
};

}  // namespace vorn::testing
