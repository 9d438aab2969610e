// Every key event on the desktop as an outside observer sees it: XInput raw events on a
// connection of the tests' own, with the X server's timestamps.
#pragma once

#include <cstddef>
#include <vector>

typedef struct _XDisplay Display;

namespace vorn::test {

struct RawKey {
    int keycode;
    bool press;
    unsigned long serverTimeMs;
};

class RawKeyListener {
public:
    RawKeyListener();
    ~RawKeyListener();
    RawKeyListener(const RawKeyListener&) = delete;
    RawKeyListener& operator=(const RawKeyListener&) = delete;

    bool Ready() const { return ready_; }

    // The keys heard so far, waiting a few seconds at most for `count` of them.
    std::vector<RawKey> Await(size_t count);

private:
    Display* display_;
    int opcode_ = 0;
    bool ready_ = false;
    std::vector<RawKey> keys_;
};

}  // namespace vorn::test
