#include "initials/initials.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "initials/initial_tables.h"
#include "platform/codepage.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

bool IsAsciiDigit(char32_t ch) { return ch >= '0' && ch <= '9'; }

bool IsAsciiLetter(char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// An ASCII character's code is 65536 + itself, which no range and no table holds, so only
// digits and Latin letters survive, as themselves; ICU need not be asked. Outside ASCII the code
// page's only one-byte characters are the euro sign and one private-use character, neither a
// digit, so the digit rule matters for ASCII alone.
char AsciiInitial(char32_t ch) {
    return IsAsciiDigit(ch) || IsAsciiLetter(ch) ? static_cast<char>(ch) : '\0';
}

// The initial as one character, '\0' for none, so a whole text needs no temporary strings.
char InitialOf(char32_t ch) {
    if (ch < 0x80) return AsciiInitial(ch);
    const int code = Cp936CharCode(ch);
    for (const InitialRange& range : kInitialRanges) {
        if (code >= range.first && code <= range.last) return range.letter;
    }
    const auto& letters = InitialTableLetters();
    const auto found = letters.find(ch);
    return found == letters.end() ? '\0' : found->second;
}

// Imports and bank checks compute the initials of millions of characters; asking the converter
// for each costs far more than working out the whole Basic Multilingual Plane once.
const std::vector<char>& BmpInitials() {
    static const std::vector<char> initials = [] {
        std::vector<char> table(0x10000);
        for (char32_t c = 0; c < table.size(); ++c) table[c] = InitialOf(c);
        return table;
    }();
    return initials;
}

char CachedInitialOf(char32_t ch) {
    const std::vector<char>& initials = BmpInitials();
    return ch < initials.size() ? initials[ch] : InitialOf(ch);
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::string CharToInitial(char32_t ch) {
    const char initial = CachedInitialOf(ch);
    return initial == '\0' ? std::string() : std::string(1, initial);
}

std::string TextToInitials(std::string_view text) {
    std::string initials;
    AppendTextToInitials(text, initials);
    return initials;
}

void AppendTextToInitials(std::string_view text, std::string& initials) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t length = text.size();
    const char* const bmp = BmpInitials().data();
    // A character gives at most one initial, and takes at least one byte.
    const std::size_t old = initials.size();
    initials.resize(old + length);
    char* const start = initials.data() + old;
    char* out = start;
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            *out = AsciiInitial(b);
            out += *out != '\0';
            ++i;
            continue;
        }
        // Chinese characters take three bytes; a well-formed three-byte sequence led by E1..EF
        // (but not ED, the surrogates) is read here without the general decoder.
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < length && IsContinuation(bytes[i + 1]) &&
            IsContinuation(bytes[i + 2])) {
            *out = bmp[(b & 0x0Fu) << 12 | (bytes[i + 1] & 0x3Fu) << 6 | (bytes[i + 2] & 0x3Fu)];
            out += *out != '\0';
            i += 3;
            continue;
        }
        const std::int32_t ch = utf8::DecodeNext(bytes, i, length);
        // An ill-formed sequence is one character the code page cannot encode: no initial.
        if (ch < 0) continue;
        *out = CachedInitialOf(static_cast<char32_t>(ch));
        out += *out != '\0';
    }
    initials.resize(old + static_cast<std::size_t>(out - start));
}

}  // namespace vorn
