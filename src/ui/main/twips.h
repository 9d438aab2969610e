// Twips, the unit every place and size of the windows is given in: 1440 to the inch, so 15 to
// a logical pixel at 96 dpi. Qt scales logical pixels on HiDPI screens by itself.
#pragma once

#include <cmath>

namespace vorn {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace vorn
