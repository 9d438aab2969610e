#include "recognition/picture_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>

#include "recognition/ink_maps.h"
#include "recognition/non_strokes.h"

namespace vorn {
namespace {

// A row holds ink when more than this share of its pixels are ink: a textured ground leaves
// a few dark specks on rows between the lines.
constexpr int kInkRowShare = 50;  // one in fifty
// Never enlarged more than this: beyond it the recogniser only reads slower.
constexpr double kMostEnlarged = 4.0;
// The margin of plain ground the recogniser wants around text, in pixels of the result.
constexpr int kMargin = 12;
// Ink differs from its ground by at least this much: below it, what the split finds on a
// picture without text is the grain of the ground.
constexpr int kLeastContrast = 40;
// A straight run of ink this many times as long as the tallest line is tall is a rule, not a
// stroke; and never one shorter than kShortestRule pixels.
constexpr int kRuleLines = 4;
constexpr int kShortestRule = 8;
// No stroke is this thick, in pixels of the picture read (an odd number); the rim around a
// blot that goes with it, its soft edge.
constexpr int kThickestStroke = 7;
constexpr int kBlotRim = 2;
// A column of ink longer than the tallest line by this much (or a quarter of the line) is the
// side of a frame.
constexpr int kFrameOverhang = 2;

}  // namespace

int SplittingGrey(const QImage& grey) {
    std::array<std::uint64_t, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) ++counts[line[x]];
    }
    const double total = static_cast<double>(grey.width()) * grey.height();
    double sumAll = 0;
    for (int i = 0; i < 256; ++i) sumAll += i * static_cast<double>(counts[i]);
    double below = 0;
    double sumBelow = 0;
    double bestSpread = -1;
    int best = 128;
    int bestLast = 128;
    for (int i = 0; i < 256; ++i) {
        below += static_cast<double>(counts[i]);
        sumBelow += i * static_cast<double>(counts[i]);
        const double above = total - below;
        if (below == 0 || above == 0) continue;
        const double meanBelow = sumBelow / below;
        const double meanAbove = (sumAll - sumBelow) / above;
        const double spread = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (spread > bestSpread) {
            bestSpread = spread;
            best = i;
            bestLast = i;
        } else if (spread == bestSpread && bestLast == i - 1) {
            bestLast = i;  // no grey between: the split is as good anywhere in the gap
        }
    }
    return (best + bestLast) / 2;
}

int TallestLine(const QImage& grey, int splitAt) {
    int tallest = 0;
    int run = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        int ink = 0;
        for (int x = 0; x < grey.width(); ++x) ink += line[x] <= splitAt;
        run = ink * kInkRowShare > grey.width() ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

std::vector<QRect> TextLines(const QImage& prepared) {
    struct Band {
        int top;
        int bottom;  // past the last row
    };
    std::vector<Band> bands;
    for (int y = 0; y < prepared.height(); ++y) {
        const uchar* line = prepared.constScanLine(y);
        int ink = 0;
        for (int x = 0; x < prepared.width(); ++x) ink += line[x] < 128;
        if (ink * kInkRowShare <= prepared.width()) continue;
        if (!bands.empty() && bands.back().bottom == y) {
            bands.back().bottom = y + 1;
        } else {
            bands.push_back({y, y + 1});
        }
    }
    for (;;) {
        int tallest = 0;
        for (const Band& band : bands) tallest = std::max(tallest, band.bottom - band.top);
        const auto low = std::find_if(bands.begin(), bands.end(), [&](const Band& band) {
            return (band.bottom - band.top) * 2 < tallest;
        });
        if (low == bands.end() || bands.size() == 1) break;
        const bool intoAbove =
            low != bands.begin() && (low + 1 == bands.end() ||
                                     low->top - (low - 1)->bottom <= (low + 1)->top - low->bottom);
        const auto kept = intoAbove ? low - 1 : low + 1;
        kept->top = std::min(kept->top, low->top);
        kept->bottom = std::max(kept->bottom, low->bottom);
        bands.erase(low);
    }
    std::vector<QRect> lines;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // Half the white to each neighbour, the margin at either end.
        const int top = i == 0 ? 0 : (bands[i - 1].bottom + bands[i].top) / 2;
        const int bottom =
            i + 1 == bands.size() ? prepared.height() : (bands[i].bottom + bands[i + 1].top) / 2;
        lines.emplace_back(0, top, prepared.width(), bottom - top);
    }
    return lines;
}

PreparedPicture PrepareForRecognition(const QImage& picture, InkFinding how) {
    if (picture.isNull()) return {};
    if (static_cast<std::int64_t>(picture.width()) * picture.height() > kMostPicturePixels) {
        return {QImage(), PreparationFault::TooLarge};
    }
    try {
        QImage grey;
        switch (how) {
            case InkFinding::DistanceFromGround:
                grey = InkByDistanceFromGround(picture);
                break;
            case InkFinding::TextColour:
                grey = InkOfTextColour(picture);
                if (grey.isNull()) return {QImage(), PreparationFault::NoInk};
                break;
            case InkFinding::OneSplit:
                grey = InkByOneSplit(picture);
                break;
        }
        if (grey.isNull()) return {QImage(), PreparationFault::OutOfMemory};
        // The maps give ink light; from here on it is dark, as the recogniser wants it.
        grey.invertPixels();
        const int split = std::min(SplittingGrey(grey), 255 - kLeastContrast);
        ClearThickBlots(grey, split, kThickestStroke / 2, kBlotRim);
        // Rules across half the area first: their rows would make the text's lines look tall.
        ClearStraightRuns(grey, split, std::max(grey.width() / 2, kShortestRule), 0);
        // The sides of a frame would make every row between them look like a row of text, and
        // so the frame's height the height of a line: lines are measured without the runs down
        // half the area (a frame's sides; in a closely marked line, a few long strokes too,
        // which leaves its height as it is).
        QImage withoutSides = grey.copy();
        if (withoutSides.isNull()) return {QImage(), PreparationFault::OutOfMemory};
        ClearStraightRuns(withoutSides, split, 0, std::max(grey.height() / 2, kShortestRule));
        int tallest = TallestLine(withoutSides, split);
        if (tallest > 0) {
            ClearStraightRuns(grey, split, std::max(kRuleLines * tallest, kShortestRule),
                              tallest + std::max(kFrameOverhang, tallest / 4));
            tallest = TallestLine(grey, split);
        }
        const double pixels = static_cast<double>(grey.width()) * grey.height();
        const double factor =
            std::min(tallest == 0 ? 1.0
                                  : std::clamp(static_cast<double>(kRecognisedLineHeight) / tallest,
                                               1.0, kMostEnlarged),
                     std::max(1.0, std::sqrt(static_cast<double>(kMostPicturePixels) / pixels)));
        const QSize size(static_cast<int>(grey.width() * factor),
                         static_cast<int>(grey.height() * factor));
        QImage scaled = factor == 1.0
                            ? grey
                            : grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage framed(size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_Grayscale8);
        if (scaled.isNull() || framed.isNull()) return {QImage(), PreparationFault::OutOfMemory};
        // Black and white: the specks of a textured ground fall to white, where the
        // recogniser's own split lost whole lines to them (vorn-recognition-bench).
        framed.fill(255);
        for (int y = 0; y < scaled.height(); ++y) {
            const uchar* line = scaled.constScanLine(y);
            uchar* out = framed.scanLine(y + kMargin) + kMargin;
            for (int x = 0; x < scaled.width(); ++x) out[x] = line[x] <= split ? 0 : 255;
        }
        return {framed, PreparationFault::None};
    } catch (const std::bad_alloc&) {
        return {QImage(), PreparationFault::OutOfMemory};
    }
}

QImage PrepareForRecognition(const QImage& picture) {
    return PrepareForRecognition(picture, kInkFindings[0]).picture;
}

}  // namespace vorn
