// Synthesised key presses through the system's input stream: they reach the window with the
// keyboard focus (the game) as typed keys do.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/key_synth.h"
#include "platform/windows/windows_wine.h"

namespace vorn {
namespace {

constexpr int kKeyCount = 256;

constexpr char kWine[] =
    "在 Wine 中运行：发送的按键只能到达 Wine 窗口（比如同一 Wine 中运行的游戏），"
    "其他程序的窗口收不到。";

class WindowsKeySynth final : public KeySynth {
public:
    void KeyDown(int virtualKey) override { Send(virtualKey, 0); }
    void KeyUp(int virtualKey) override { Send(virtualKey, KEYEVENTF_KEYUP); }

    void Sleep(int milliseconds) override {
        if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
    }

    std::string Unavailable() const override {
        return windows::RunningUnderWine() ? kWine : std::string();
    }

private:
    static void Send(int virtualKey, DWORD flags) {
        if (virtualKey <= 0 || virtualKey >= kKeyCount) return;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
        // With its scan code too, for games that read keys by scan code rather than by number.
        input.ki.wScan =
            static_cast<WORD>(::MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        ::SendInput(1, &input, sizeof input);
    }
};

}  // namespace

std::unique_ptr<KeySynth> CreateKeySynth() { return std::make_unique<WindowsKeySynth>(); }

}  // namespace vorn
