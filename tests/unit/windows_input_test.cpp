// The Windows key state, key synthesis and launcher against the real system: keys sent through
// the input stream and keys typed with xdotool into a window standing in for the game, whose
// window procedure tells which keys reached it. Under Wine the keyboard is the X server's, so
// the test needs a display (scripts/test-windows gives it one).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "monitor/keyboard_monitor.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/launcher.h"
#include "platform/windows/windows_launcher.h"
#include "web/web_addresses.h"
#include "web/web_search.h"

namespace vorn {
namespace {

constexpr int kF11 = 122;
constexpr wchar_t kTargetTitle[] = L"vorn key target";

// What reached the stand-in game's window: key downs and ups by virtual-key number.
std::atomic<int> keyDowns[256];
std::atomic<int> keyUps[256];

LRESULT CALLBACK TargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam < 256) ++keyDowns[wParam];
    if ((message == WM_KEYUP || message == WM_SYSKEYUP) && wParam < 256) ++keyUps[wParam];
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The game: a top-level window with the focus, on a thread of its own that takes its messages.
class TargetWindow {
public:
    TargetWindow() {
        thread_ = std::thread([this] { Run(); });
        while (window_ == nullptr && !failed_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TargetWindow() {
        if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;

    bool Shown() const { return window_ != nullptr; }

private:
    void Run() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = TargetProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VornKeyTarget";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, kTargetTitle,
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
        if (window == nullptr) {
            failed_ = true;
            return;
        }
        SetForegroundWindow(window);
        SetFocus(window);
        window_ = window;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    }

    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> failed_{false};
};

// Polls until done says so or ten seconds pass; true when done said so.
bool Await(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs xdotool with the commands after it focuses the target window. Under Wine a Unix program
// starts but cannot be waited for, so callers watch for its keys instead.
bool Type(const std::string& commands) {
#ifdef VORN_XDOTOOL
    std::wstring line =
        L"Z:" VORN_XDOTOOL L" search --sync --name \"^vorn key target$\" windowfocus --sync ";
    line.append(commands.begin(), commands.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
#else
    (void)commands;
    return false;
#endif
}

bool Down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

class WindowsInputTest : public ::testing::Test {
protected:
    // One window for all: making and closing a window under Wine takes seconds.
    static void SetUpTestSuite() { target_ = new TargetWindow; }
    static void TearDownTestSuite() {
        delete target_;
        target_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(target_->Shown());
        // The keys of the test before may still be on their way to the window: counting starts
        // once none has arrived for a while.
        for (int before = -1, now = KeysArrived(); now != before; now = KeysArrived()) {
            before = now;
            Sleep(100);
        }
        for (int key = 0; key < 256; ++key) keyDowns[key] = keyUps[key] = 0;
    }
    static int KeysArrived() {
        int arrived = 0;
        for (int key = 0; key < 256; ++key) arrived += keyDowns[key] + keyUps[key];
        return arrived;
    }
    void TearDown() override {
        // No key left down for the next test, whatever failed.
        for (const int key : {kF11, int{'A'}, int{'B'}, VK_NUMPAD5, VK_RETURN, VK_CONTROL}) {
            if (Down(key)) synth_->KeyUp(key);
        }
    }

    static TargetWindow* target_;
    std::unique_ptr<KeyState> keys_ = CreateKeyState();
    std::unique_ptr<KeySynth> synth_ = CreateKeySynth();
};

TargetWindow* WindowsInputTest::target_ = nullptr;

// The keys the monitor polls and the one it sends, through the system's own input stream.
const int kSentKeys[] = {kF11, 'A', VK_NUMPAD5, VK_RETURN, VK_CONTROL};

TEST_F(WindowsInputTest, SentKeyIsTypedOnceWhileHeldAndReachesTheFocusedWindow) {
    keys_->Listen();
    for (const int key : kSentKeys) {
        SCOPED_TRACE(key);
        synth_->KeyDown(key);
        EXPECT_TRUE(keys_->Typed(key));
        EXPECT_FALSE(keys_->Typed(key)) << "a held key counted twice";
        EXPECT_TRUE(Down(key));
        synth_->KeyUp(key);
        EXPECT_FALSE(keys_->Typed(key));
        EXPECT_FALSE(Down(key));
        EXPECT_TRUE(Await([key] { return keyDowns[key] == 1 && keyUps[key] == 1; }))
            << keyDowns[key] << " downs and " << keyUps[key] << " ups reached the window";
    }
}

TEST_F(WindowsInputTest, KeyPressedBeforeListeningOrReleasedBetweenQueriesIsNotTyped) {
    for (const int key : kSentKeys) {
        SCOPED_TRACE(key);
        synth_->KeyDown(key);
        EXPECT_FALSE(keys_->Typed(key)) << "typed while not listening";
        keys_->Listen();
        EXPECT_FALSE(keys_->Typed(key)) << "a press from before Listen counted";
        EXPECT_TRUE(Down(key));
        synth_->KeyUp(key);
        synth_->KeyDown(key);
        EXPECT_TRUE(keys_->Typed(key)) << "a fresh press was missed";
        synth_->KeyUp(key);
        synth_->KeyDown(key);
        synth_->KeyUp(key);
        EXPECT_FALSE(keys_->Typed(key)) << "a key no longer down counted";
        keys_->StopListening();
        synth_->KeyDown(key);
        EXPECT_FALSE(keys_->Typed(key)) << "typed after StopListening";
        synth_->KeyUp(key);
    }
}

TEST_F(WindowsInputTest, KeysOutsideTheVirtualKeyRangeAreNeverTypedNorSent) {
    keys_->Listen();
    for (const int key : {-1, 0, 256, 1000}) {
        SCOPED_TRACE(key);
        synth_->KeyDown(key);
        EXPECT_FALSE(keys_->Typed(key));
        synth_->KeyUp(key);
    }
    Sleep(100);
    for (int key = 0; key < 256; ++key) EXPECT_EQ(keyDowns[key], 0) << key;
}

// The whole Ctrl answer: four F11 presses reach the focused window, and nothing else.
TEST_F(WindowsInputTest, PressF11SendsFourPressesToTheFocusedWindow) {
    PressF11(*synth_);
    EXPECT_TRUE(Await([] { return keyDowns[kF11] == 4 && keyUps[kF11] == 4; }))
        << keyDowns[kF11] << " downs and " << keyUps[kF11] << " ups of F11";
    for (int key = 0; key < 256; ++key) {
        if (key != kF11) {
            EXPECT_EQ(keyDowns[key], 0) << key;
        }
    }
}

// Keys typed on the keyboard, as xdotool names them, and their virtual keys.
struct TypedKey {
    const char* name;
    int virtualKey;
};
const TypedKey kTypedKeys[] = {{"a", 'A'}, {"Control_L", VK_CONTROL}, {"Return", VK_RETURN}};

TEST_F(WindowsInputTest, KeyTypedIntoAnotherWindowIsTypedOnceWhileHeld) {
    keys_->Listen();
    for (const TypedKey& key : kTypedKeys) {
        SCOPED_TRACE(key.name);
        const int vk = key.virtualKey;
        ASSERT_TRUE(Type(std::string("keydown ") + key.name + " sleep 0.4 keyup " + key.name))
            << "xdotool did not start";
        int typed = 0;
        ASSERT_TRUE(Await([&] {
            typed += keys_->Typed(vk) ? 1 : 0;
            return keyUps[vk] > 0;
        })) << "the window never saw the key released";
        EXPECT_EQ(keyDowns[vk], 1);
        EXPECT_EQ(typed, 1);
    }
}

TEST_F(WindowsInputTest, KeyTypedIntoAnotherWindowBeforeListeningIsNotTyped) {
    ASSERT_TRUE(Type("keydown b")) << "xdotool did not start";
    ASSERT_TRUE(Await([] { return keyDowns['B'] > 0; })) << "the window never saw B";
    keys_->Listen();
    EXPECT_TRUE(Down('B'));
    EXPECT_FALSE(keys_->Typed('B'));
    ASSERT_TRUE(Type("keyup b")) << "xdotool did not start";
    ASSERT_TRUE(Await([] { return keyUps['B'] > 0; }));
}

TEST(WindowsInputUnavailable, OnlyWineSaysWhatItCannotSee) {
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    const bool wine = GetProcAddress(system, "wine_get_version") != nullptr;
    for (const std::string& reason :
         {CreateKeyState()->Unavailable(), CreateKeySynth()->Unavailable()}) {
        EXPECT_EQ(reason.find("Wine") != std::string::npos, wine) << reason;
        EXPECT_EQ(reason.empty(), !wine) << reason;
    }
}

TEST(WindowsLauncher, OpensWebAddressesOnly) {
    const std::string built[] = {kSearchEngineAddress,
                                 kGameZoneAddress,
                                 kForumAddress,
                                 SearchAddress("中国 abc&x=\"1\""),
                                 "HTTP://EXAMPLE.COM/a?b=c#d",
                                 "http://a"};
    for (const std::string& address : built) {
        EXPECT_TRUE(windows::IsWebAddress(address)) << address;
    }
    const std::string refused[] = {
        "",
        "calc.exe",
        "C:\\Windows\\System32\\calc.exe",
        "\\\\server\\share\\program.exe",
        "file:///C:/Windows/System32/calc.exe",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "ftp://example.com",
        "https://",
        "http:/example.com",
        "https:///example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\"",
        "https://example.com/\n",
        "https://example.com/中",
        "https://example.com/a|b",
        std::string("https://example.com/\0x", 22),
    };
    const std::unique_ptr<Launcher> launcher = CreateLauncher();
    for (const std::string& address : refused) {
        EXPECT_FALSE(windows::IsWebAddress(address)) << address;
        EXPECT_FALSE(launcher->OpenAddress(address)) << address;
    }
}

}  // namespace
}  // namespace vorn
