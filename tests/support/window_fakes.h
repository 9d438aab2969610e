// Stand-ins for the window's message boxes and browser: what they were asked to show or open is
// recorded, and nothing ever waits for a player.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "ui/message_sink.h"

namespace vorn::testing {

struct RecordedMessage {
    MessageIcon icon;
    QString title;
    QString text;
};

// Records into the test's list, or, made without one, into a list of its own.
class RecordingMessageSink : public MessageSink {
public:
    RecordingMessageSink() : messages_(own_) {}
    explicit RecordingMessageSink(std::vector<RecordedMessage>& messages) : messages_(messages) {}
    // A copy would go on recording into the list of the one it was copied from.
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;
    void Show(MessageIcon icon, const QString& title, const QString& text) override {
        messages_.push_back({icon, title, text});
    }

private:
    std::vector<RecordedMessage> own_;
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
