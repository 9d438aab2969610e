// The tests' stand-in for the game: a window on a connection of the tests' own that takes the
// keyboard focus and records the keys it gets, typed into it by keycode with xdotool.
#pragma once

#include <memory>
#include <vector>

namespace vorn::test {

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False when the window could not be made (no X display).
    bool Ready() const;
    int Keycode(unsigned long keysym) const;

    // Type into this window and wait until it has the key; false if it never came.
    bool KeyDown(int keycode);
    bool KeyUp(int keycode);
    bool Tap(int keycode);

    // Waits until the window has had `count` key presses in all, or a few seconds have passed;
    // returns the keycodes of the presses it had.
    std::vector<int> AwaitKeyPresses(size_t count);

    bool NumLockOn() const;
    // Taps Num_Lock when its light is not as wanted; true when it then is.
    bool SetNumLock(bool on);

private:
    bool Type(const char* command, int keycode, size_t presses, size_t releases);
    bool Await(size_t presses, size_t releases);

    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace vorn::test
