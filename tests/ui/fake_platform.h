// Stand-ins for the keyboard, the message boxes and the browser, so the main window can be driven
// without a desktop: keys typed are queued by the test; messages and addresses are recorded.
#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/launcher.h"
#include "ui/message_sink.h"

namespace vorn::testing {

class FakeKeyState : public KeyState {
public:
    explicit FakeKeyState(std::string unavailable = "") : unavailable_(std::move(unavailable)) {}

    // Keys typed before the next tick, by virtual-key number.
    void Type(int virtualKey) { typed_.insert(virtualKey); }
    // Keys typed that no query has asked about yet.
    std::size_t Pending() const { return typed_.size(); }
    void Forget() { typed_.clear(); }

    // Whether keys typed elsewhere are being collected now.
    bool Listening() const { return listening_; }

    void Listen() override { listening_ = true; }
    void StopListening() override { listening_ = false; }
    void Refresh() override {}
    bool Typed(int virtualKey) override { return typed_.erase(virtualKey) > 0; }
    std::string Unavailable() const override { return unavailable_; }

private:
    std::string unavailable_;
    std::set<int> typed_;
    bool listening_ = false;
};

class FakeKeySynth : public KeySynth {
public:
    explicit FakeKeySynth(std::string unavailable = "") : unavailable_(std::move(unavailable)) {}

    void KeyDown(int) override {}
    void KeyUp(int) override {}
    void Sleep(int) override {}
    std::string Unavailable() const override { return unavailable_; }

private:
    std::string unavailable_;
};

struct RecordedMessage {
    MessageIcon icon;
    QString title;
    QString text;
};

class RecordingMessageSink : public MessageSink {
public:
    explicit RecordingMessageSink(std::vector<RecordedMessage>& messages) : messages_(messages) {}
    void Show(MessageIcon icon, const QString& title, const QString& text) override {
        messages_.push_back({icon, title, text});
    }

private:
    std::vector<RecordedMessage>& messages_;
};

// Records the addresses asked for and succeeds, unless told that no browser can be started.
class RecordingLauncher : public Launcher {
public:
    std::vector<std::string> opened;
    bool browserMissing = false;

    bool OpenAddress(const std::string& address) override {
        opened.push_back(address);
        return !browserMissing;
    }
};

}  // namespace vorn::testing
