#include "search/index/text_fold.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/character_properties.h"
#include "platform/utf8.h"

namespace vorn {

char32_t FoldCodePoint(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const char32_t folded = SimpleCaseFold(c);
    // Case folding has already taken full-width capitals to full-width small letters.
    if (folded >= 0xFF10 && folded <= 0xFF19) return folded - 0xFF10 + '0';
    if (folded >= 0xFF21 && folded <= 0xFF3A) return folded - 0xFF21 + 'a';
    if (folded >= 0xFF41 && folded <= 0xFF5A) return folded - 0xFF41 + 'a';
    return folded;
}

namespace {

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each of eight ASCII bytes that is a capital A..Z: adding 0x3F sets it from
// 'A' up, adding 0x25 from 'Z' + 1 up, and no byte carries into the next.
std::uint64_t AsciiCapitals(std::uint64_t eight) {
    const std::uint64_t fromA = eight + 0x3F3F3F3F3F3F3F3Full;
    const std::uint64_t pastZ = eight + 0x2525252525252525ull;
    return (fromA ^ pastZ) & kHighBits;
}

// The fold of every code point of the Basic Multilingual Plane, where all of a bank's text
// lives, worked out once: folding a column is then a lookup per character. Simple case folding
// keeps BMP characters in the BMP.
const std::vector<char16_t>& BmpFolds() {
    static const std::vector<char16_t> folds = [] {
        std::vector<char16_t> table(0x10000);
        for (char32_t c = 0; c < table.size(); ++c) {
            table[c] = static_cast<char16_t>(FoldCodePoint(c));
        }
        return table;
    }();
    return folds;
}

}  // namespace

std::size_t FoldTextInto(std::string_view utf8, char* out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    char* const start = out;
    std::int32_t i = 0;
    const char16_t* const folds = BmpFolds().data();
    while (i < length) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            // Runs of ASCII (initials, numbers, names) are lowered eight bytes at a time.
            while (length - i >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, bytes + i, 8);
                if ((eight & kHighBits) != 0) break;
                eight |= AsciiCapitals(eight) >> 2;  // 0x80 >> 2 is the case bit 0x20
                std::memcpy(out, &eight, 8);
                out += 8;
                i += 8;
            }
            while (i < length && bytes[i] < 0x80) *out++ = static_cast<char>(folds[bytes[i++]]);
            continue;
        }
        // Three-byte characters (all of Chinese) mostly fold to themselves: copy them whole.
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < length && IsContinuation(bytes[i + 1]) &&
            IsContinuation(bytes[i + 2])) {
            const char32_t c = (char32_t{b} & 0x0F) << 12 | (char32_t{bytes[i + 1]} & 0x3F) << 6 |
                               (char32_t{bytes[i + 2]} & 0x3F);
            if (folds[c] == c) {
                std::memcpy(out, bytes + i, 3);
                out += 3;
                i += 3;
                continue;
            }
        }
        const std::int32_t c = utf8::DecodeNext(bytes, i, length);
        char32_t folded = 0xFFFD;
        if (c >= 0) folded = c <= 0xFFFF ? folds[c] : FoldCodePoint(static_cast<char32_t>(c));
        std::int32_t n = 0;
        utf8::Append(out, n, folded);
        out += n;
    }
    return static_cast<std::size_t>(out - start);
}

void AppendFoldedText(std::string_view utf8, std::string& out) {
    const std::size_t old = out.size();
    out.resize(old + 3 * utf8.size());
    out.resize(old + FoldTextInto(utf8, out.data() + old));
}

std::string FoldText(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    AppendFoldedText(utf8, folded);
    return folded;
}

int Utf16Length(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    int units = 0;
    std::int32_t i = 0;
    while (i < length) {
        units += utf8::DecodeNext(bytes, i, length) > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace vorn
