// Pictures of a part of the desktop, to read the game's questions off the screen whichever
// window shows them.
#pragma once

#include <QImage>
#include <QRect>
#include <memory>
#include <string>

namespace vorn {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // Empty when the desktop can be captured; otherwise the plain reason why not.
    virtual std::string Unavailable() const = 0;

    // The whole desktop, in the pixels Grab takes areas of.
    virtual QRect DesktopBounds() const = 0;

    // What the desktop shows in the area, or a null image when it cannot be taken (the area
    // not wholly on the desktop, or no desktop to read).
    virtual QImage Grab(const QRect& area) = 0;
};

// The implementation for the platform this program was built for.
std::unique_ptr<ScreenCapture> CreateScreenCapture();

}  // namespace vorn
