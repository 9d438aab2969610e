// Walking UTF-8 one character at a time, without any library: decoding reads an ill-formed
// sequence as Unicode's "maximal subpart" rule says (one replacement per broken piece, the bytes
// after it read afresh), so every system decodes the same bytes the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::utf8 {

constexpr int kMaxLength = 4;

// The character at bytes[i], moving i past it; -1 for an ill-formed sequence, past which i moves
// by its longest well-formed start (at least one byte).
template <typename Index>
std::int32_t DecodeNext(const std::uint8_t* bytes, Index& i, Index length) {
    std::int32_t c = bytes[i++];
    if (c < 0x80) return c;
    if (c < 0xC2 || c > 0xF4 || i == length) return -1;
    // The second byte's range is narrower after these leads: no overlong forms, no surrogates,
    // nothing past U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
    int trail = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    c &= 0x3F >> trail;
    std::uint8_t t = bytes[i];
    if (t < low || t > high) return -1;
    c = c << 6 | (t & 0x3F);
    ++i;
    while (--trail > 0) {
        if (i == length) return -1;
        t = bytes[i];
        if ((t & 0xC0) != 0x80) return -1;
        c = c << 6 | (t & 0x3F);
        ++i;
    }
    return c;
}

// The same for text known to be well-formed, such as a folded column: no checks at all.
template <typename Index>
char32_t DecodeNextWellFormed(const std::uint8_t* bytes, Index& i) {
    const std::uint8_t lead = bytes[i++];
    if (lead < 0x80) return lead;
    const int trail = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = lead & (0x3Fu >> trail);
    for (int k = 0; k < trail; ++k) c = c << 6 | (bytes[i++] & 0x3Fu);
    return c;
}

// Writes c at out[n], moving n past it; out must have room for kMaxLength bytes.
inline void Append(std::uint8_t* out, std::int32_t& n, char32_t c) {
    if (c < 0x80) {
        out[n++] = static_cast<std::uint8_t>(c);
    } else if (c < 0x800) {
        out[n++] = static_cast<std::uint8_t>(0xC0 | c >> 6);
        out[n++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out[n++] = static_cast<std::uint8_t>(0xE0 | c >> 12);
        out[n++] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
        out[n++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    } else {
        out[n++] = static_cast<std::uint8_t>(0xF0 | c >> 18);
        out[n++] = static_cast<std::uint8_t>(0x80 | (c >> 12 & 0x3F));
        out[n++] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
        out[n++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    }
}

inline void Append(char* out, std::int32_t& n, char32_t c) {
    Append(reinterpret_cast<std::uint8_t*>(out), n, c);
}

// The characters of text, each ill-formed sequence as U+FFFD.
inline std::u32string Decode(std::string_view text) {
    std::u32string characters;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t c = DecodeNext(bytes, i, length);
        characters.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return characters;
}

inline std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t c : characters) {
        char bytes[kMaxLength];
        std::int32_t n = 0;
        Append(bytes, n, c);
        text.append(bytes, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace vorn::utf8
