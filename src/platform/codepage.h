// Conversion between the program's UTF-8 text and code page 936, the encoding of every file
// and of the web query. Undecodable bytes become U+FFFD; unencodable characters become '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorn {

// How the decoder splits code page 936 bytes into characters, for loops that decode and do more
// in one go: ASCII bytes stand for themselves, and come in runs (numbers, names, initials);
// every other character has a code, lead * 256 + trail for a lead byte (0x81 to 0xFE) followed
// by a trail byte (0x40 to 0xFE but 0x7F), the byte itself (0x80 to 0xFF) for any other byte,
// a lead byte without its trail among them.

// Where the run of ASCII bytes from p ends, end at the latest; eight bytes looked at a time.
inline const unsigned char* Cp936AsciiRunEnd(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, p, 8);
        if ((eight & 0x8080808080808080ull) != 0) break;
        p += 8;
    }
    while (p < end && *p < 0x80) ++p;
    return p;
}

// The code of the character at p, a byte from 0x80 up before end, with p moved past it.
inline unsigned NextCp936Code(const unsigned char*& p, const unsigned char* end) {
    const unsigned char b = *p;
    if (b >= 0x81 && b <= 0xFE && end - p >= 2 && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F) {
        p += 2;
        return unsigned{b} << 8 | p[-1];
    }
    ++p;
    return b;
}

// The character a code from NextCp936Code stands for (an ASCII byte for itself); U+FFFD when
// the code page has none there.
char32_t DecodeCp936Code(unsigned code);

// Room that decoding n bytes may need: three UTF-8 bytes per byte at most, and one byte of
// slack the decoder may scribble on past its output.
constexpr std::size_t MaxDecodedSize(std::size_t n) { return 3 * n + 1; }

// Decodes into out, which holds at least MaxDecodedSize(bytes.size()) bytes; returns how many
// bytes of UTF-8 it wrote.
std::size_t DecodeCp936Into(std::string_view bytes, char* out);

// Appends the UTF-8 form of code page 936 bytes to out.
void AppendDecodedCp936(std::string_view bytes, std::string& out);
std::string DecodeCp936(std::string_view bytes);

std::string EncodeCp936(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool IsWellFormedUtf8(std::string_view bytes);

// True when every character of the bytes is one the code page has: no byte decodes to U+FFFD.
bool IsWellFormedCp936(std::string_view bytes);

// The code page 936 bytes of one code point: lead * 256 + trail for a two-byte character,
// 65536 + byte for a one-byte character, 65536 + '?' when the code page cannot encode it.
int Cp936CharCode(char32_t codePoint);

}  // namespace vorn
