// What the literal references take from Unicode: the characters of UTF-8 text, case folding, and
// letters and digits. Where ICU is at hand (Linux) it answers, apart from the programs' own
// tables, so that the references stay independent of the code they check. Windows has no ICU:
// there the generated tables the programs use answer instead, which codepage_icu_test proves
// equal to ICU on Linux for every code point and every short byte sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::reference {

// The character of UTF-8 text at byte i, moving i past it; U+FFFD for an ill-formed piece (its
// maximal subpart), past which i moves.
char32_t NextCharacter(std::string_view utf8, std::size_t& i);

// Appends the UTF-8 of c, a Unicode scalar value, to text.
void AppendUtf8(std::string& text, char32_t c);

// Unicode's simple case folding, the default one.
char32_t FoldCase(char32_t c);

// Whether c is a letter or a digit of any script.
bool IsLetterOrDigit(char32_t c);

}  // namespace vorn::reference
