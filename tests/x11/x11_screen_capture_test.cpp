// Screen capture on a real X server: what a window shows is what the picture holds, wherever
// the window is, and an area off the desktop gives no picture.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/screen_capture.h"

// After the Qt headers: Xlib's macros break them.
#include <X11/Xlib.h>

namespace vorn {
namespace {

class X11ScreenCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    // A window of one colour at the given place, shown and drawn.
    Window ColouredWindow(int x, int y, int width, int height, unsigned long rgb) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = rgb;
        attributes.override_redirect = True;
        const Window window =
            XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
        XMapRaised(display_, window);
        XClearWindow(display_, window);
        XSync(display_, False);
        return window;
    }

    Display* display_ = nullptr;
};

TEST_F(X11ScreenCaptureTest, PicturesShowWhatTheWindowsShow) {
    const auto capture = CreateScreenCapture();
    ASSERT_EQ(capture->Unavailable(), "");
    const QRect desktop = capture->DesktopBounds();
    ASSERT_GT(desktop.width(), 200);
    ColouredWindow(40, 30, 100, 60, 0x3050E0);
    ColouredWindow(90, 60, 30, 20, 0xF0C020);

    const QImage picture = capture->Grab(QRect(30, 20, 120, 80));
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.size(), QSize(120, 80));
    struct Spot {
        int x, y;  // on the desktop
        QRgb colour;
    };
    const Spot spots[] = {{45, 35, qRgb(0x30, 0x50, 0xE0)},
                          {139, 89, qRgb(0x30, 0x50, 0xE0)},
                          {90, 60, qRgb(0xF0, 0xC0, 0x20)},
                          {119, 79, qRgb(0xF0, 0xC0, 0x20)}};
    for (const Spot& spot : spots) {
        EXPECT_EQ(picture.pixel(spot.x - 30, spot.y - 20), spot.colour) << spot.x << "," << spot.y;
    }
}

// Looked at again and again, as a watched area is, each picture shows the screen as it is then,
// whatever size the area before it had.
TEST_F(X11ScreenCaptureTest, EachPictureShowsTheScreenAsItIsNow) {
    const auto capture = CreateScreenCapture();
    const Window window = ColouredWindow(200, 100, 80, 50, 0x102030);
    const QRect area(210, 110, 40, 20);
    const QRect other(205, 105, 61, 33);
    const QRgb colours[] = {qRgb(0x10, 0x20, 0x30), qRgb(0xE0, 0x40, 0x10), qRgb(0x20, 0xA0, 0x60)};
    QImage kept;  // a picture held on to, as one being read is, while the screen changes
    QRgb keptColour = 0;
    for (const QRgb colour : colours) {
        XSetWindowBackground(display_, window, colour & 0xFFFFFF);
        XClearWindow(display_, window);
        XSync(display_, False);
        for (const QRect& at : {area, other, area, area}) {
            const QImage picture = capture->Grab(at);
            ASSERT_EQ(picture.size(), at.size());
            EXPECT_EQ(picture.pixel(0, 0), colour) << at.width();
            EXPECT_EQ(picture.pixel(at.width() - 1, at.height() - 1), colour) << at.width();
        }
        if (!kept.isNull()) {
            EXPECT_EQ(kept.pixel(0, 0), keptColour);
            EXPECT_EQ(kept.pixel(kept.width() - 1, kept.height() - 1), keptColour);
        }
        kept = capture->Grab(area);
        keptColour = colour;
    }
}

TEST_F(X11ScreenCaptureTest, AnAreaNotWhollyOnTheDesktopGivesNoPicture) {
    const auto capture = CreateScreenCapture();
    const QRect desktop = capture->DesktopBounds();
    const QRect areas[] = {
        QRect(desktop.right() - 10, 0, 40, 20),                          // partly off to the right
        QRect(-5, 10, 40, 20),                                           // partly off to the left
        QRect(desktop.right() + 100, 10, 40, 20), QRect(10, 10, 0, 20),  // empty
    };
    for (const QRect& area : areas) {
        EXPECT_TRUE(capture->Grab(area).isNull()) << area.x() << "," << area.y();
    }
}

}  // namespace
}  // namespace vorn
