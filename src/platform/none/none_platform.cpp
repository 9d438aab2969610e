// The stand-in platform: a build for a system without a platform layer of its own yet. The
// window runs, searches and writes as everywhere; what needs the system (keys typed in other
// windows, keys sent to the game, pictures of the screen) says plainly that it is missing.
#include <QImage>
#include <QRect>
#include <memory>
#include <string>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/screen_capture.h"

namespace vorn {
namespace {

constexpr char kNoKeyState[] =
    "这个版本的 vorn 收不到在其他窗口（比如游戏）里输入的按键，键盘监控不起作用。";
constexpr char kNoKeySynth[] = "这个版本的 vorn 不能向游戏发送按键。";
constexpr char kNoCapture[] = "这个版本的 vorn 读不到屏幕上的画面，屏幕识别不起作用。";

class NoKeyState final : public KeyState {
public:
    void Listen() override {}
    void StopListening() override {}
    void Refresh() override {}
    bool Typed(int) override { return false; }
    std::string Unavailable() const override { return kNoKeyState; }
};

class NoKeySynth final : public KeySynth {
public:
    void KeyDown(int) override {}
    void KeyUp(int) override {}
    void Sleep(int) override {}
    std::string Unavailable() const override { return kNoKeySynth; }
};

class NoScreenCapture final : public ScreenCapture {
public:
    std::string Unavailable() const override { return kNoCapture; }
    QRect DesktopBounds() const override { return {}; }
    QImage Grab(const QRect&) override { return {}; }
};

}  // namespace

std::unique_ptr<KeyState> CreateKeyState() { return std::make_unique<NoKeyState>(); }
std::unique_ptr<KeySynth> CreateKeySynth() { return std::make_unique<NoKeySynth>(); }
std::unique_ptr<ScreenCapture> CreateScreenCapture() { return std::make_unique<NoScreenCapture>(); }

}  // namespace vorn
