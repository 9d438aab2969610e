#include "game_window.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

// Last: Xlib's macros (None, Bool, KeyPress) break headers that come after it.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(5);

}  // namespace

struct GameWindow::Connection {
    Display* display = nullptr;
    Window window = 0;
    std::vector<int> pressed;
    size_t released = 0;
};

GameWindow::GameWindow() : x_(std::make_unique<Connection>()) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    x_->display = display;
    x_->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display, x_->window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display, x_->window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);
    XSetInputFocus(display, x_->window, RevertToParent, CurrentTime);
    XSync(display, False);
}

GameWindow::~GameWindow() {
    if (x_->display) {
        XCloseDisplay(x_->display);
    }
}

bool GameWindow::Ready() const { return x_->display != nullptr; }

int GameWindow::Keycode(unsigned long keysym) const {
    return XKeysymToKeycode(x_->display, keysym);
}

bool GameWindow::KeyDown(int keycode) { return Type("keydown", keycode, 1, 0); }
bool GameWindow::KeyUp(int keycode) { return Type("keyup", keycode, 0, 1); }
bool GameWindow::Tap(int keycode) { return Type("key", keycode, 1, 1); }

bool GameWindow::Type(const char* command, int keycode, size_t presses, size_t releases) {
    // Keycodes, not keysym names: xdotool remaps a key for a keysym, and for keypad keysyms
    // leaves NumLock switched on behind it.
    const std::string line = std::string("xdotool ") + command + " --window " +
                             std::to_string(x_->window) + " " + std::to_string(keycode);
    return std::system(line.c_str()) == 0 &&
           Await(x_->pressed.size() + presses, x_->released + releases);
}

bool GameWindow::Await(size_t presses, size_t releases) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (x_->pressed.size() < presses || x_->released < releases) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (XPending(x_->display) == 0) {
            pollfd socket{ConnectionNumber(x_->display), POLLIN, 0};
            poll(&socket, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(x_->display, &event);
        if (event.type == KeyPress) {
            x_->pressed.push_back(static_cast<int>(event.xkey.keycode));
        } else if (event.type == KeyRelease) {
            ++x_->released;
        }
    }
    return true;
}

std::vector<int> GameWindow::AwaitKeyPresses(size_t count) {
    Await(count, 0);
    return x_->pressed;
}

bool GameWindow::NumLockOn() const {
    XkbStateRec state{};
    XkbGetState(x_->display, XkbUseCoreKbd, &state);
    return (state.locked_mods & XkbKeysymToModifiers(x_->display, XK_Num_Lock)) != 0;
}

bool GameWindow::SetNumLock(bool on) {
    if (NumLockOn() != on) {
        Tap(Keycode(XK_Num_Lock));
    }
    return NumLockOn() == on;
}

}  // namespace vorn::test
