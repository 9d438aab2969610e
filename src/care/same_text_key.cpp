#include "care/same_text_key.h"

#include "search/index/text_fold.h"

namespace vorn {
namespace {

// UTF-8 of U+3000, the full-width space.
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";

// The second and third UTF-8 bytes of U+FF01..U+FF5E, the full-width forms of '!'..'~', start
// with EF BC 81 and end with EF BD 9E; a full-width Latin letter or digit is already folded.
bool IsFullWidthAscii(unsigned char second, unsigned char third) {
    const unsigned code = (second & 0x3Fu) << 6 | (third & 0x3Fu);  // low 12 bits of U+FFxx
    return second >= 0xBC && second <= 0xBD && code >= 0xF01 && code <= 0xF5E;
}

char HalfWidthOf(unsigned char second, unsigned char third) {
    const unsigned code = (second & 0x3Fu) << 6 | (third & 0x3Fu);
    return static_cast<char>(code - 0xF01 + '!');
}

// A byte that starts something MakeSameTextKey changes: a space, U+3000, a full-width form.
bool MayChange(unsigned char b) { return b == ' ' || b == 0xE3 || b == 0xEF; }

}  // namespace

std::string_view MakeSameTextKey(std::string_view text, std::string& buffer) {
    if (buffer.size() < 3 * text.size()) buffer.resize(3 * text.size());
    const std::size_t size = FoldTextInto(text, buffer.data());
    // The folded text only shrinks here, so it is rewritten in place, from the first byte that
    // may change (most texts have only their closing question mark to change, if anything).
    auto* const bytes = reinterpret_cast<unsigned char*>(buffer.data());
    std::size_t i = 0;
    while (i < size && !MayChange(bytes[i])) ++i;
    std::size_t out = i;
    while (i < size) {
        const unsigned char b = bytes[i];
        if (b == ' ') {
            ++i;
        } else if (b == 0xE3 && i + 2 < size && bytes[i + 1] == 0x80 && bytes[i + 2] == 0x80) {
            i += 3;  // U+3000
        } else if (b == 0xEF && i + 2 < size && IsFullWidthAscii(bytes[i + 1], bytes[i + 2])) {
            bytes[out++] = static_cast<unsigned char>(HalfWidthOf(bytes[i + 1], bytes[i + 2]));
            i += 3;
        } else {
            bytes[out++] = bytes[i++];
        }
    }
    return {buffer.data(), out};
}

bool IsBlankText(std::string_view text) {
    while (!text.empty()) {
        if (text.front() == ' ') {
            text.remove_prefix(1);
        } else if (text.substr(0, 3) == kIdeographicSpace) {
            text.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace vorn
