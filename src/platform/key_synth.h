// Synthesised key presses that reach whichever window has the keyboard focus (the game).
#pragma once

#include <memory>
#include <string>

namespace vorn {

class KeySynth {
public:
    virtual ~KeySynth() = default;

    // Press and release of one key by Windows virtual-key number, delivered before returning.
    virtual void KeyDown(int virtualKey) = 0;
    virtual void KeyUp(int virtualKey) = 0;

    // Blocks the calling thread, as the game expects spaced-out presses.
    virtual void Sleep(int milliseconds) = 0;

    // Empty when key presses can be synthesised; otherwise the plain reason why not.
    virtual std::string Unavailable() const = 0;
};

std::unique_ptr<KeySynth> CreateKeySynth();

}  // namespace vorn
