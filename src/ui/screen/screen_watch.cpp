/*
 * Turns each picture into a 64-bit fingerprint and keeps only the last one, so ScreenWatch::Look
 * compares a look with the one before without holding pixels. A change answers Changing and marks
 * the area unread. The first repeat after a change answers Settled once, and further repeats
 * answer Still until the fingerprint changes again.
 */
#include "ui/screen/screen_watch.h"

#include <array>
#include <cstring>

namespace vorn {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// Xor the word in and multiply, then fold the high bits down into the low ones before the next
// word comes.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word;
    hash *= kMultiplier;
    return hash ^ (hash >> 29);
}

}  // namespace

std::uint64_t PictureFingerprint(const QImage& picture) {
    std::uint64_t size = (static_cast<std::uint64_t>(picture.width()) << 32) |
                         static_cast<std::uint32_t>(picture.height());
    // Four lanes, so that the multiplications of neighbouring words overlap.
    std::array<std::uint64_t, 4> lanes = {Mix(size, 1), Mix(size, 2), Mix(size, 3),
                                          Mix(size, static_cast<std::uint64_t>(picture.format()))};
    // Counts only the pixel bytes of a line. A width of 10 at depth 32 gives 40 bytes, five whole
    // words with nothing left over; a width of 3 at depth 24 gives 9 bytes, one word and a
    // one-byte rest.
    const std::size_t lineBytes =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.depth()) / 8;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        std::size_t at = 0;
        for (std::size_t word = 0; at + 8 <= lineBytes; at += 8, ++word) {
            std::uint64_t pixels = 0;
            std::memcpy(&pixels, line + at, 8);
            lanes[word % 4] = Mix(lanes[word % 4], pixels);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, line + at, lineBytes - at);
        // The rest, padded with zero bytes, carries the line number, so the same bytes on another
        // line mix differently.
        lanes[y % 4] = Mix(lanes[y % 4], rest ^ static_cast<std::uint64_t>(y));
    }
    std::uint64_t hash = 0;
    for (const std::uint64_t lane : lanes) hash = Mix(hash, lane);
    return hash;
}

ScreenWatch::Step ScreenWatch::Look(const QImage& picture) {
    const std::uint64_t fingerprint = PictureFingerprint(picture);
    // The first look after construction or Reset counts as a change, whatever previous_ holds.
    if (!seen_ || fingerprint != previous_) {
        previous_ = fingerprint;
        seen_ = true;
        unread_ = true;
        ++changingLooks_;
        return Step::Changing;
    }
    // Looks A, B, B give Changing, Changing (two changing looks), then Settled; a fourth B gives
    // Still.
    changingLooks_ = 0;
    if (!unread_) return Step::Still;
    unread_ = false;
    return Step::Settled;
}

void ScreenWatch::Reset() {
    seen_ = false;
    unread_ = false;
    changingLooks_ = 0;
}

}  // namespace vorn
