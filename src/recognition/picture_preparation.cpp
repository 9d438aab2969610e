#include "recognition/picture_preparation.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>

namespace vorn {
namespace {

// A row holds ink when more than this share of its pixels are ink: a textured ground leaves
// a few dark specks on rows between the lines.
constexpr int kInkRowShare = 50;  // one in fifty
// Never enlarged more than this: beyond it the recogniser only reads slower.
constexpr double kMostEnlarged = 4.0;
// The margin of plain ground the recogniser wants around text, in pixels of the result.
constexpr int kMargin = 12;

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
        }
    }
    return best;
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

QImage PrepareForRecognition(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Text covers less of the area than its ground: if the light group is the smaller, the
    // text is light on dark and is turned round.
    const int split = SplittingGrey(grey);
    std::uint64_t light = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) light += line[x] > split;
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(grey.width()) * grey.height();
    int darkSplit = split;
    if (light * 2 < pixels) {
        grey.invertPixels();
        darkSplit = 255 - split - 1;
    }
    const int tallest = TallestLine(grey, darkSplit);
    const double factor =
        tallest == 0
            ? 1.0
            : std::clamp(static_cast<double>(kRecognisedLineHeight) / tallest, 1.0, kMostEnlarged);
    const QSize size(qRound(grey.width() * factor), qRound(grey.height() * factor));
    QImage scaled =
        factor == 1.0 ? grey : grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Black and white at the best split: the specks of a textured ground fall to white, where
    // the recogniser's own split lost whole lines to them (vorn-recognition-bench).
    const int at = SplittingGrey(scaled);
    for (int y = 0; y < scaled.height(); ++y) {
        uchar* line = scaled.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x) line[x] = line[x] <= at ? 0 : 255;
    }
    QImage framed(size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_Grayscale8);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(kMargin, kMargin, scaled);
    painter.end();
    return framed;
}

}  // namespace vorn
