// Twips, the unit every place and size of the windows is given in: 1440 to the inch, so 15 to
// a logical pixel at 96 dpi. Qt scales logical pixels on HiDPI screens by itself. Places and
// sizes are rectangles and sizes in twips.
#pragma once

#include <cmath>

namespace vorn {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipRect& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
};

struct TwipSize {
    int width = 0;
    int height = 0;

    bool operator==(const TwipSize& other) const {
        return width == other.width && height == other.height;
    }
};

}  // namespace vorn
