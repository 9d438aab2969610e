// Global keyboard state by Windows virtual-key numbers, for the keyboard monitor: which keys were
// typed anywhere on the desktop, whichever window has the focus.
#pragma once

#include <memory>
#include <string>

namespace vorn {

class KeyState {
public:
    virtual ~KeyState() = default;

    // Starts collecting key events from anywhere on the desktop. Until then, and after
    // StopListening, none is collected, so nothing piles up while nobody asked.
    virtual void Listen() = 0;

    // Stops collecting and forgets the key events not yet taken in.
    virtual void StopListening() = 0;

    // Takes in the key events that arrived since the previous call; called once per tick.
    virtual void Refresh() = 0;

    // True exactly when the key is down now and was pressed since the previous query of that
    // key. The query clears the pressed-since bit, so the order of queries decides who sees it.
    virtual bool Typed(int virtualKey) = 0;

    // Empty when keys typed in other windows can be seen; otherwise the plain reason why not.
    virtual std::string Unavailable() const = 0;
};

// The implementation for the platform this program was built for.
std::unique_ptr<KeyState> CreateKeyState();

}  // namespace vorn
