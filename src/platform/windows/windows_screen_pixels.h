// Pixels of the desktop by the system's own calls, for the screen capture, which wraps them in
// Qt's pictures; apart from Qt so that they are built and tested without it.
#pragma once

#include <cstdint>
#include <vector>

namespace vorn::windows {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Every monitor's pixels, with the main monitor's top-left corner at 0, 0.
ScreenArea DesktopArea();

// What the desktop shows in the area, windows of every program included: its rows from the top,
// each pixel 0xFFRRGGBB. Empty when the area is empty, not wholly on the desktop, or cannot be
// copied.
std::vector<std::uint32_t> CopyScreenPixels(const ScreenArea& area);

}  // namespace vorn::windows
