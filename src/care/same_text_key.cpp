#include "care/same_text_key.h"

#include "search/text_fold.h"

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

}  // namespace

void MakeSameTextKey(std::string_view text, std::string& key) {
    key.clear();
    AppendFoldedText(text, key);
    // The folded text only shrinks here, so it is rewritten in place.
    std::size_t out = 0;
    for (std::size_t i = 0; i < key.size();) {
        const auto b = static_cast<unsigned char>(key[i]);
        if (b == ' ') {
            ++i;
        } else if (b == 0xE3 && i + 2 < key.size() && key[i + 1] == kIdeographicSpace[1] &&
                   key[i + 2] == kIdeographicSpace[2]) {
            i += 3;
        } else if (b == 0xEF && i + 2 < key.size() &&
                   IsFullWidthAscii(static_cast<unsigned char>(key[i + 1]),
                                    static_cast<unsigned char>(key[i + 2]))) {
            key[out++] = HalfWidthOf(static_cast<unsigned char>(key[i + 1]),
                                     static_cast<unsigned char>(key[i + 2]));
            i += 3;
        } else {
            key[out++] = key[i++];
        }
    }
    key.resize(out);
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
