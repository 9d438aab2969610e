/*
 * Folds UTF-8 text for case-insensitive matching. ASCII capitals are lowered directly. Every other
 * code point goes through ICU's default case folding, and full-width digits and Latin letters are
 * then turned into plain ASCII. FoldText builds a new string through AppendFoldedText, while
 * Utf16Length counts the UTF-16 units a text would take.
 */
#include "search/text_fold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vorn {

char32_t FoldCodePoint(char32_t c) {
    // ASCII fast path, e.g. 'Q' (0x51) becomes 0x71, 'q'.
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const auto folded =
        static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    // Case folding has already taken full-width capitals to full-width small letters.
    if (folded >= 0xFF10 && folded <= 0xFF19) return folded - 0xFF10 + '0';
    if (folded >= 0xFF21 && folded <= 0xFF3A) return folded - 0xFF21 + 'a';
    // Full-width small letters map to ASCII, e.g. U+FF45 gives 0xFF45 - 0xFF41 + 'a' = 'e'.
    if (folded >= 0xFF41 && folded <= 0xFF5A) return folded - 0xFF41 + 'a';
    return folded;
}

void AppendFoldedText(std::string_view utf8, std::string& out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t i = 0;
    while (i < length) {
        if (bytes[i] < 0x80) {
            // An ASCII byte folds to ASCII, so it stays one byte and needs no encoding.
            out.push_back(static_cast<char>(FoldCodePoint(bytes[i])));
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const char32_t folded = c < 0 ? 0xFFFD : FoldCodePoint(static_cast<char32_t>(c));
        std::uint8_t encoded[U8_MAX_LENGTH];
        std::int32_t n = 0;
        // Writes 1 to 4 bytes, which U8_MAX_LENGTH covers.
        U8_APPEND_UNSAFE(encoded, n, folded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
    }
}

std::string FoldText(std::string_view utf8) {
    std::string folded;
    // Folding can change byte lengths, so the input size is only a starting capacity.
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
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // Code points above U+FFFF need a surrogate pair; ill-formed bytes (negative c) count as
        // one unit.
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace vorn
