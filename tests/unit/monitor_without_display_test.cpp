// The X11 key state and key synthesis without a display: they say why monitoring cannot work,
// and the keyboard monitor's tick on them changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "monitor/keyboard_monitor.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "recording_target.h"

namespace vorn {
namespace {

using testing::RecordingTarget;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KeyboardMonitorWithoutDisplay, SaysWhyAndTicksHarmlessly) {
    const ScopedEnv display("DISPLAY", nullptr);
    const std::unique_ptr<KeyState> keys = CreateKeyState();
    const std::unique_ptr<KeySynth> synth = CreateKeySynth();
    EXPECT_FALSE(keys->Unavailable().empty());
    EXPECT_FALSE(synth->Unavailable().empty());

    RecordingTarget target(true, "ab");
    MonitorTick(*keys, *synth, target);
    EXPECT_TRUE(target.calls().empty());
    synth->KeyDown(122);
    synth->KeyUp(122);
    for (const int key : {-1, 13, 65, 255, 256}) {
        EXPECT_FALSE(keys->Typed(key)) << key;
    }
}

}  // namespace
}  // namespace vorn
