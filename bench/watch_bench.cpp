// vorn-watch-bench: what watching a still question area costs. Each look takes a picture of the
// area from the X server and compares it with the one before, as screen reading does four times
// a second; the processor time per look (this process and, by its own count, nothing else) is
// reported as a share of one core at that rate. Run it under an X server (tests/x11/with_xvfb.sh).
//
// usage: vorn-watch-bench [--looks N] [--width W] [--height H]
#include <sys/resource.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screen_capture.h"
#include "ui/screen/screen_reading.h"
#include "ui/screen/screen_watch.h"

namespace {

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
    int looks = 400;
    int width = 600;
    int height = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--looks") == 0) looks = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--width") == 0) width = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--height") == 0) height = std::atoi(argv[i + 1]);
    }
    QGuiApplication app(argc, argv);
    const auto capture = vorn::CreateScreenCapture();
    if (!capture->Unavailable().empty()) {
        std::fprintf(stderr, "%s\n", capture->Unavailable().c_str());
        return 1;
    }
    const QRect area(10, 10, width, height);
    vorn::ScreenWatch watch;
    int reads = 0;
    const double start = ProcessorSeconds();
    for (int i = 0; i < looks; ++i) {
        reads += watch.Look(capture->Grab(area)) == vorn::ScreenWatch::Step::Settled;
    }
    const double perLook = (ProcessorSeconds() - start) / looks;
    const double lookRate = 1000.0 / vorn::ScreenReading::kLookIntervalMs;
    std::printf(
        "%d looks at a still %dx%d area: %.3f ms of processor time each, %d read; at %.0f "
        "looks a second %.2f %% of one core (the X server's share not counted)\n",
        looks, width, height, perLook * 1e3, reads, lookRate, perLook * lookRate * 100);
    return 0;
}
