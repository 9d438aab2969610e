// Stand-ins for the screen and the recogniser: a desktop of the test's own that a fake capture
// looks at and a fake recogniser "reads", and counting wrappers around the platform's own.
#pragma once

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QRect>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <string>

#include "platform/screen_capture.h"
#include "recognition/picture_preparation.h"
#include "recognition/text_recogniser.h"

namespace vorn::testing {

// What the test's desktop shows and what reading it gives; shared by the test and the fakes,
// which the recogniser reads from its own thread.
struct FakeDesktop {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::string unavailable;
    std::atomic<int> grabs{0};

    QMutex mutex;
    std::string text;  // what the recogniser reads off any picture
    // If set, every second picture read from the otherwiseFrom-th reading on gives this
    // instead, each way it is prepared: a reading that does not hold still.
    std::string otherwise;
    int otherwiseFrom = 0;
    // If set, the first of every two readings gives this: pictures that only their second
    // preparation reads right.
    std::string firstWay;
    std::string recogniserUnavailable;
    std::atomic<int> recognisers{0};  // made
    std::atomic<int> recognitions{0};
    // While held, a reading waits in the recogniser, with the text shown when it began.
    bool held = false;
    QWaitCondition letGo;
    // While restless, the screen changes at every look.
    std::atomic<bool> restless{false};

    void Hold(bool on) {
        QMutexLocker lock(&mutex);
        held = on;
        if (!on) letGo.wakeAll();
    }

    // A new question on screen: the pixels change and reading them gives the text.
    void Show(const std::string& question, QColor colour) {
        screen.fill(colour);
        QMutexLocker lock(&mutex);
        text = question;
    }
};

// How many ways a picture of the test's desktop, one flat colour, is prepared and read when no
// reading of it matches a question: one reading for each way that finds something in it.
inline int WaysRead() {
    QImage flat(200, 40, QImage::Format_RGB32);
    flat.fill(Qt::darkBlue);
    int ways = 0;
    for (const InkFinding how : kInkFindings) {
        ways += PrepareForRecognition(flat, how).fault != PreparationFault::NoInk;
    }
    return ways;
}

class FakeCapture : public ScreenCapture {
public:
    explicit FakeCapture(FakeDesktop& desktop) : desktop_(desktop) {}
    std::string Unavailable() const override { return desktop_.unavailable; }
    QRect DesktopBounds() const override { return desktop_.screen.rect(); }
    QImage Grab(const QRect& area) override {
        ++desktop_.grabs;
        if (desktop_.restless) desktop_.screen.fill(QColor::fromRgb(desktop_.grabs * 7919));
        if (area.isEmpty() || !desktop_.screen.rect().contains(area)) return {};
        return desktop_.screen.copy(area);
    }

private:
    FakeDesktop& desktop_;
};

class FakeRecogniser : public TextRecogniser {
public:
    explicit FakeRecogniser(FakeDesktop& desktop) : desktop_(desktop) { ++desktop_.recognisers; }
    std::string Unavailable() const override {
        QMutexLocker lock(&desktop_.mutex);
        return desktop_.recogniserUnavailable;
    }
    std::string Recognise(const QImage&) override {
        QMutexLocker lock(&desktop_.mutex);
        const int count = ++desktop_.recognitions;
        const int picture = (count - desktop_.otherwiseFrom - 1) / WaysRead();
        const std::string read = !desktop_.firstWay.empty() && count % 2 == 1 ? desktop_.firstWay
                                 : !desktop_.otherwise.empty() && picture % 2 == 1
                                     ? desktop_.otherwise
                                     : desktop_.text;
        while (desktop_.held) desktop_.letGo.wait(&desktop_.mutex);
        return read;
    }

private:
    FakeDesktop& desktop_;
};

// The platform's own capture and recogniser, each use counted.
class CountedCapture : public ScreenCapture {
public:
    explicit CountedCapture(std::atomic<int>& looks)
        : looks_(looks), real_(CreateScreenCapture()) {}
    std::string Unavailable() const override { return real_->Unavailable(); }
    QRect DesktopBounds() const override { return real_->DesktopBounds(); }
    QImage Grab(const QRect& area) override {
        ++looks_;
        return real_->Grab(area);
    }

private:
    std::atomic<int>& looks_;
    std::unique_ptr<ScreenCapture> real_;
};

class CountedRecogniser : public TextRecogniser {
public:
    explicit CountedRecogniser(std::atomic<int>& readings)
        : readings_(readings), real_(CreateTextRecogniser()) {}
    std::string Unavailable() const override { return real_->Unavailable(); }
    std::string Recognise(const QImage& prepared) override {
        ++readings_;
        return real_->Recognise(prepared);
    }

private:
    std::atomic<int>& readings_;
    std::unique_ptr<TextRecogniser> real_;
};

}  // namespace vorn::testing
