#include "raw_key_listener.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <chrono>

namespace vorn::test {

RawKeyListener::RawKeyListener() : display_(XOpenDisplay(nullptr)) {
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!display_ || !XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success) {
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
    ready_ = true;
}

RawKeyListener::~RawKeyListener() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

std::vector<RawKey> RawKeyListener::Await(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (keys_.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display_) == 0) {
            pollfd socket{ConnectionNumber(display_), POLLIN, 0};
            poll(&socket, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type == GenericEvent && cookie.extension == opcode_ &&
            XGetEventData(display_, &cookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            keys_.push_back({raw->detail, cookie.evtype == XI_RawKeyPress, raw->time});
            XFreeEventData(display_, &cookie);
        }
    }
    return keys_;
}

}  // namespace vorn::test
