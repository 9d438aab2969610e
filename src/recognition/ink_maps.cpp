#include "recognition/ink_maps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recognition/picture_preparation.h"

namespace vorn {
namespace {

// The ground is estimated in square blocks of this side, in pixels: larger than the strokes of
// a character, so that ink is the smaller part of nearly every block; smaller than a stain.
constexpr int kGroundBlock = 24;
// Colours are told apart by this many high bits of each channel.
constexpr int kColourBits = 4;
// The share of the picture a text colour covers, at least and at most.
constexpr double kLeastTextShare = 0.005;
constexpr double kMostTextShare = 0.4;
// The share of a text colour's pixels on the picture's edge, at most: text keeps off the edge
// of the area it is marked in, a scene or a panel runs across it.
constexpr double kMostEdgeShare = 0.01;
// Strokes are thin: most of a text colour's pixels lie in runs along a row at most this long.
constexpr int kThinRun = 6;
constexpr double kLeastThinShare = 0.6;
// Mixtures of fill and outline lie at most this many pixels from a pixel of the fill.
constexpr int kMixtureReach = 1;
// A text colour has at least a third as many pixels as the commonest.
constexpr std::int64_t kOutlineToFill = 3;
// Pixels this far from the text colour (in RGB) are not ink at all; half as far, the edge.
constexpr double kColourReach = 70;

struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

double Distance(const Colour& a, QRgb b) {
    const double dr = a.r - qRed(b);
    const double dg = a.g - qGreen(b);
    const double db = a.b - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

QImage AsRgb(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB32); }

// The median of each channel of each block, then of each block with its eight neighbours.
std::vector<Colour> GroundOfBlocks(const QImage& rgb, int columns, int rows) {
    std::vector<Colour> medians(static_cast<std::size_t>(columns) * rows);
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) {
            std::array<std::array<int, 256>, 3> counts{};
            int total = 0;
            for (int y = by * kGroundBlock; y < std::min(rgb.height(), (by + 1) * kGroundBlock);
                 ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int x = bx * kGroundBlock; x < std::min(rgb.width(), (bx + 1) * kGroundBlock);
                     ++x) {
                    ++counts[0][qRed(line[x])];
                    ++counts[1][qGreen(line[x])];
                    ++counts[2][qBlue(line[x])];
                    ++total;
                }
            }
            double channel[3];
            for (int c = 0; c < 3; ++c) {
                int seen = 0;
                int level = 0;
                while (level < 255 && (seen += counts[c][level]) * 2 < total) ++level;
                channel[c] = level;
            }
            medians[static_cast<std::size_t>(by) * columns + bx] = {channel[0], channel[1],
                                                                    channel[2]};
        }
    }
    // A block most of whose pixels are ink (a bold character) takes its neighbours' ground.
    std::vector<Colour> smoothed(medians.size());
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) {
            std::vector<double> channel[3];
            for (int ny = std::max(0, by - 1); ny <= std::min(rows - 1, by + 1); ++ny) {
                for (int nx = std::max(0, bx - 1); nx <= std::min(columns - 1, bx + 1); ++nx) {
                    const Colour& m = medians[static_cast<std::size_t>(ny) * columns + nx];
                    channel[0].push_back(m.r);
                    channel[1].push_back(m.g);
                    channel[2].push_back(m.b);
                }
            }
            double middle[3];
            for (int c = 0; c < 3; ++c) {
                auto mid = channel[c].begin() + static_cast<std::ptrdiff_t>(channel[c].size() / 2);
                std::nth_element(channel[c].begin(), mid, channel[c].end());
                middle[c] = *mid;
            }
            smoothed[static_cast<std::size_t>(by) * columns + bx] = {middle[0], middle[1],
                                                                     middle[2]};
        }
    }
    return smoothed;
}

}  // namespace

QImage InkByDistanceFromGround(const QImage& picture) {
    const QImage rgb = AsRgb(picture);
    QImage ink(rgb.size(), QImage::Format_Grayscale8);
    if (rgb.isNull() || ink.isNull()) return {};
    const int columns = (rgb.width() + kGroundBlock - 1) / kGroundBlock;
    const int rows = (rgb.height() + kGroundBlock - 1) / kGroundBlock;
    const std::vector<Colour> ground = GroundOfBlocks(rgb, columns, rows);
    const auto at = [&](int bx, int by) -> const Colour& {
        return ground[static_cast<std::size_t>(std::clamp(by, 0, rows - 1)) * columns +
                      std::clamp(bx, 0, columns - 1)];
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = ink.scanLine(y);
        // Between the centres of the four nearest blocks.
        const double fy = (y + 0.5) / kGroundBlock - 0.5;
        const int by = static_cast<int>(std::floor(fy));
        const double wy = fy - by;
        for (int x = 0; x < rgb.width(); ++x) {
            const double fx = (x + 0.5) / kGroundBlock - 0.5;
            const int bx = static_cast<int>(std::floor(fx));
            const double wx = fx - bx;
            const Colour& a = at(bx, by);
            const Colour& b = at(bx + 1, by);
            const Colour& c = at(bx, by + 1);
            const Colour& d = at(bx + 1, by + 1);
            const auto mix = [&](double Colour::*channel) {
                return (a.*channel * (1 - wx) + b.*channel * wx) * (1 - wy) +
                       (c.*channel * (1 - wx) + d.*channel * wx) * wy;
            };
            const double difference = std::max({std::abs(qRed(line[x]) - mix(&Colour::r)),
                                                std::abs(qGreen(line[x]) - mix(&Colour::g)),
                                                std::abs(qBlue(line[x]) - mix(&Colour::b))});
            out[x] = static_cast<uchar>(std::min(255.0, difference));
        }
    }
    return ink;
}

QImage InkOfTextColour(const QImage& picture) {
    const QImage rgb = AsRgb(picture);
    if (rgb.isNull()) return {};
    // Per colour (a few bits of each channel): its pixels, those on the picture's edge, those
    // in short runs of it along a row, and the sum of their exact colours.
    constexpr int kBins = 1 << (3 * kColourBits);
    std::vector<std::int64_t> counts(kBins), edge(kBins), thin(kBins);
    std::vector<Colour> sums(kBins);
    const auto binOf = [](QRgb pixel) {
        constexpr int drop = 8 - kColourBits;
        return (qRed(pixel) >> drop) << (2 * kColourBits) | (qGreen(pixel) >> drop) << kColourBits |
               qBlue(pixel) >> drop;
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width();) {
            const int bin = binOf(line[x]);
            int end = x;
            while (end < rgb.width() && binOf(line[end]) == bin) {
                sums[bin].r += qRed(line[end]);
                sums[bin].g += qGreen(line[end]);
                sums[bin].b += qBlue(line[end]);
                ++end;
            }
            counts[bin] += end - x;
            if (end - x <= kThinRun) thin[bin] += end - x;
            edge[bin] +=
                (y == 0 || y + 1 == rgb.height()) ? end - x : (x == 0) + (end == rgb.width());
            x = end;
        }
    }
    const double pixels = static_cast<double>(rgb.width()) * rgb.height();
    std::vector<int> textLike;
    std::int64_t most = 0;
    for (int bin = 0; bin < kBins; ++bin) {
        const auto count = static_cast<double>(counts[bin]);
        if (count < kLeastTextShare * pixels || count > kMostTextShare * pixels) continue;
        if (static_cast<double>(edge[bin]) > kMostEdgeShare * count) continue;
        if (static_cast<double>(thin[bin]) < kLeastThinShare * count) continue;
        textLike.push_back(bin);
        most = std::max(most, counts[bin]);
    }
    // Of the colours that look like text and are common enough, the lightest: outlined text
    // has a light fill in a dark outline, and the outline has the more pixels.
    int text = -1;
    double lightest = -1;
    for (const int bin : textLike) {
        if (counts[bin] * kOutlineToFill < most) continue;
        const double light = qGray(static_cast<int>(sums[bin].r / counts[bin]),
                                   static_cast<int>(sums[bin].g / counts[bin]),
                                   static_cast<int>(sums[bin].b / counts[bin]));
        if (light > lightest) {
            lightest = light;
            text = bin;
        }
    }
    if (text < 0) return {};
    const auto meanOf = [&](int bin) {
        const auto count = static_cast<double>(counts[bin]);
        return Colour{sums[bin].r / count, sums[bin].g / count, sums[bin].b / count};
    };
    const Colour fill = meanOf(text);
    // With an outline, a thin stroke's pixels are mixtures of fill and outline: each counts
    // as ink by how far it lies from the outline towards the fill.
    int outline = -1;
    for (const int bin : textLike) {
        if (counts[bin] == most && bin != text) outline = bin;
    }
    const Colour dark = outline < 0 ? fill : meanOf(outline);
    const Colour across{fill.r - dark.r, fill.g - dark.g, fill.b - dark.b};
    const double length = across.r * across.r + across.g * across.g + across.b * across.b;
    QImage ink(rgb.size(), QImage::Format_Grayscale8);
    if (ink.isNull()) return {};
    // Only pixels near the fill's own can be such mixtures: elsewhere a scene may hold
    // colours between the two.
    const int width = rgb.width();
    const int height = rgb.height();
    std::vector<std::uint8_t> near(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (Distance(fill, line[x]) >= kColourReach / 2) continue;
            for (int ny = std::max(0, y - kMixtureReach);
                 ny <= std::min(height - 1, y + kMixtureReach); ++ny) {
                for (int nx = std::max(0, x - kMixtureReach);
                     nx <= std::min(width - 1, x + kMixtureReach); ++nx) {
                    near[static_cast<std::size_t>(ny) * width + nx] = 1;
                }
            }
        }
    }
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = ink.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            double share = std::max(0.0, 1 - Distance(fill, line[x]) / kColourReach);
            if (outline >= 0 && near[static_cast<std::size_t>(y) * width + x] != 0) {
                const double r = qRed(line[x]) - dark.r;
                const double g = qGreen(line[x]) - dark.g;
                const double b = qBlue(line[x]) - dark.b;
                const double t =
                    std::clamp((r * across.r + g * across.g + b * across.b) / length, 0.0, 1.0);
                const double offR = r - t * across.r;
                const double offG = g - t * across.g;
                const double offB = b - t * across.b;
                if (std::sqrt(offR * offR + offG * offG + offB * offB) < kColourReach) {
                    share = std::max(share, t);
                }
            }
            out[x] = static_cast<uchar>(255.0 * share);
        }
    }
    return ink;
}

QImage InkByOneSplit(const QImage& picture) {
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) return {};
    const int split = SplittingGrey(grey);
    std::uint64_t light = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) light += line[x] > split;
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(grey.width()) * grey.height();
    // Text covers less of the area than its ground: the smaller group is the ink.
    if (light * 2 >= pixels) grey.invertPixels();
    return grey;
}

}  // namespace vorn
