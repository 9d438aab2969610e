/*
 * Answers the same four Unicode functions from the programs' own UTF-8 routines and generated
 * character tables, with no ICU. Decoding maps a negative result to U+FFFD, as the ICU build does.
 */
#include "platform/character_properties.h"
#include "platform/utf8.h"
#include "reference_unicode.h"

namespace vorn::reference {

char32_t NextCharacter(std::string_view utf8, std::size_t& i) {
    // DecodeNext advances i itself; a negative result marks an ill-formed piece.
    const std::int32_t c =
        utf8::DecodeNext(reinterpret_cast<const std::uint8_t*>(utf8.data()), i, utf8.size());
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

void AppendUtf8(std::string& text, char32_t c) {
    char bytes[utf8::kMaxLength];
    std::int32_t length = 0;
    utf8::Append(bytes, length, c);
    text.append(bytes, static_cast<std::size_t>(length));
}

char32_t FoldCase(char32_t c) { return SimpleCaseFold(c); }

bool IsLetterOrDigit(char32_t c) { return vorn::IsLetterOrDigit(c); }

}  // namespace vorn::reference
