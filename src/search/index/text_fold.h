// How the searches see text: folded so that letter case and full-width Latin forms do not
// matter, and measured in UTF-16 units as the query text box measures it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// Unicode simple case folding, then full-width digits and Latin letters to their ASCII forms
// (lower case for letters). One code point always folds to exactly one code point.
char32_t FoldCodePoint(char32_t c);

// Writes the folded form of a UTF-8 text to out, which holds at least 3 * utf8.size() bytes;
// returns the bytes written.
std::size_t FoldTextInto(std::string_view utf8, char* out);

// Appends the folded form of a UTF-8 text to out. An ill-formed sequence becomes U+FFFD, so
// the result is always well-formed UTF-8 and never holds the byte 0xFF.
void AppendFoldedText(std::string_view utf8, std::string& out);
std::string FoldText(std::string_view utf8);

// The length of a UTF-8 text in UTF-16 code units, as a text box counts it; an ill-formed
// sequence counts as one U+FFFD.
int Utf16Length(std::string_view utf8);

}  // namespace vorn
