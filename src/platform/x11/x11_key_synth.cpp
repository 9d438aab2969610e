// Synthesised key presses through XTest on a connection of their own: they reach the focused
// window (the game) exactly as typed keys do.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/key_synth.h"
#include "platform/x11/virtual_keys.h"

// Last: Xlib's macros (None, Bool, KeyPress) break headers that come after it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vorn {
namespace {

constexpr char kNoDisplay[] =
    "无法连接到 X 显示服务器，键盘监控时按 Ctrl 不能向游戏发送 F11 按键。";
constexpr char kNoXTest[] =
    "X 显示服务器不支持 XTest 扩展，键盘监控时按 Ctrl 不能向游戏发送 F11 按键。";
constexpr char kWayland[] =
    "当前是 Wayland 会话：发送的按键只能到达 XWayland 窗口，原生 Wayland 窗口收不到。";

class X11KeySynth final : public KeySynth {
public:
    X11KeySynth();
    ~X11KeySynth() override;
    X11KeySynth(const X11KeySynth&) = delete;
    X11KeySynth& operator=(const X11KeySynth&) = delete;

    void KeyDown(int virtualKey) override { Send(virtualKey, true); }
    void KeyUp(int virtualKey) override { Send(virtualKey, false); }
    void Sleep(int milliseconds) override;
    std::string Unavailable() const override { return unavailable_; }

private:
    void Send(int virtualKey, bool down);

    Display* display_ = nullptr;
    std::string unavailable_;
};

X11KeySynth::X11KeySynth() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        unavailable_ = kNoDisplay;
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        unavailable_ = kNoXTest;
        return;
    }
    if (x11::WaylandSession()) {
        unavailable_ = kWayland;
    }
}

X11KeySynth::~X11KeySynth() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

void X11KeySynth::Send(int virtualKey, bool down) {
    if (!display_) {
        return;
    }
    const KeySym keysym = x11::KeysymFromVirtualKey(virtualKey);
    const KeyCode keycode = keysym == 0 ? 0 : XKeysymToKeycode(display_, keysym);
    if (keycode == 0) {
        return;
    }
    XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    // The server has delivered the key before we return, so waits between presses are real.
    XSync(display_, False);
}

void X11KeySynth::Sleep(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace

std::unique_ptr<KeySynth> CreateKeySynth() { return std::make_unique<X11KeySynth>(); }

}  // namespace vorn
