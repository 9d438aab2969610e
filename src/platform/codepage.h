// Conversion between the program's UTF-8 text and code page 936, the encoding of every file
// and of the web query. Undecodable bytes become U+FFFD; unencodable characters become '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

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

// The code page 936 bytes of one code point: lead * 256 + trail for a two-byte character,
// 65536 + byte for a one-byte character, 65536 + '?' when the code page cannot encode it.
int Cp936CharCode(char32_t codePoint);

}  // namespace vorn
