/*
 * Takes ink that is no stroke out of a grey picture, turning it white, where ink is every pixel at
 * most split and each pixel is one byte of a scan line. ClearStraightRuns marks long runs in a
 * mask along rows and down columns, then whitens them in one pass. ClearThickBlots keeps the
 * pixels whose whole square is ink, grows them back by the square plus the rim, and whitens the
 * result. Both square steps go through SquareTest.
 */
#include "recognition/non_strokes.h"

#include <algorithm>
#include <vector>

namespace vorn {
namespace {

// For each pixel of a width x height mask, whether the square of the given radius around it
// holds all set pixels (every) or any (!every); by sums of rows, then of columns.
std::vector<bool> SquareTest(const std::vector<bool>& mask, int width, int height, int radius,
                             bool every) {
    // One direction at a time: a row pass, then a column pass over its result, tests the whole
    // square. With radius 1 and every, a pixel survives only if three pixels in a column each had
    // three set in their row, which makes a full 3x3.
    const auto pass = [&](const std::vector<bool>& in, bool alongRows) {
        std::vector<bool> out(in.size());
        const int lines = alongRows ? height : width;
        const int length = alongRows ? width : height;
        // Running sums: sums[i] counts the set pixels among the first i of the line. sums[0] stays
        // 0 and the rest are rewritten for each line, so one vector serves all lines.
        std::vector<int> sums(static_cast<std::size_t>(length) + 1);
        for (int line = 0; line < lines; ++line) {
            const auto at = [&](int i) {
                return static_cast<std::size_t>(alongRows ? line * width + i : i * width + line);
            };
            for (int i = 0; i < length; ++i) sums[i + 1] = sums[i] + (in[at(i)] ? 1 : 0);
            for (int i = 0; i < length; ++i) {
                const int from = std::max(0, i - radius);
                const int to = std::min(length, i + radius + 1);
                const int set = sums[to] - sums[from];
                // Outside the picture counts as unset.
                out[at(i)] = every ? set == 2 * radius + 1 : set > 0;
            }
        }
        return out;
    };
    return pass(pass(mask, true), false);
}

}  // namespace

void ClearStraightRuns(QImage& grey, int split, int across, int down) {
    const int width = grey.width();
    const int height = grey.height();
    // Both directions are found before either is cleared: a frame's corner belongs to both.
    std::vector<bool> clear(static_cast<std::size_t>(width) * height);
    const auto ink = [&](int x, int y) { return grey.constScanLine(y)[x] <= split; };
    if (across > 0) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width;) {
                int end = x;
                while (end < width && ink(end, y)) ++end;
                if (end - x >= across) {
                    for (int i = x; i < end; ++i)
                        clear[static_cast<std::size_t>(y) * width + i] = true;
                }
                // A non-ink pixel gives a run of zero and moves on by one; otherwise the scan
                // jumps past the run, so each pixel is looked at once. With across 4, a row .XXXX.
                // has a run from 1 to 5 of length 4, which is cleared.
                x = end == x ? x + 1 : end;
            }
        }
    }
    if (down > 0) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height;) {
                int end = y;
                while (end < height && ink(x, end)) ++end;
                if (end - y >= down) {
                    for (int i = y; i < end; ++i)
                        clear[static_cast<std::size_t>(i) * width + x] = true;
                }
                y = end == y ? y + 1 : end;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (clear[static_cast<std::size_t>(y) * width + x]) line[x] = 255;
        }
    }
}

void ClearThickBlots(QImage& grey, int split, int radius, int rim) {
    const int width = grey.width();
    const int height = grey.height();
    std::vector<bool> ink(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ink[static_cast<std::size_t>(y) * width + x] = line[x] <= split;
    }
    const std::vector<bool> cores = SquareTest(ink, width, height, radius, true);
    // With no core there is no blot, so the second, larger square test is skipped.
    if (std::find(cores.begin(), cores.end(), true) == cores.end()) return;
    // Growing each core by radius gives back the blot it came from, and rim more takes its soft
    // edge. With radius 3 and rim 2, each core pixel whitens the 11x11 square around it.
    const std::vector<bool> blots = SquareTest(cores, width, height, radius + rim, false);
    for (int y = 0; y < height; ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (blots[static_cast<std::size_t>(y) * width + x]) line[x] = 255;
        }
    }
}

}  // namespace vorn
