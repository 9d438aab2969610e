/*
 * Answers the reference's Unicode needs from ICU: UTF-8 decoding and encoding through ICU's
 * macros, simple default case folding, and ICU's test for letters and digits. Each function
 * converts between char32_t, std::size_t and ICU's 32-bit signed types.
 */
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "reference_unicode.h"

namespace vorn::reference {

char32_t NextCharacter(std::string_view utf8, std::size_t& i) {
    // ICU's macros take and advance a signed 32-bit offset, which is copied back into i.
    auto at = static_cast<std::int32_t>(i);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(utf8.data()), at,
            static_cast<std::int32_t>(utf8.size()), c);
    i = static_cast<std::size_t>(at);
    // U8_NEXT yields a negative value for an ill-formed piece, which becomes U+FFFD.
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

void AppendUtf8(std::string& text, char32_t c) {
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    // The macro appends without a capacity check; the buffer holds U8_MAX_LENGTH bytes, enough for
    // one code point.
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

char32_t FoldCase(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool IsLetterOrDigit(char32_t c) { return u_isalnum(static_cast<UChar32>(c)) != 0; }

}  // namespace vorn::reference
