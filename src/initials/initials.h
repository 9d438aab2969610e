// Pinyin initials of a question: the first letter of each Chinese character's reading, with
// ASCII digits and Latin letters kept, worked out from the character's code page 936 code.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The initial of one character: a lowercase letter, a digit, the Latin letter itself, or
// empty text.
std::string CharToInitial(char32_t ch);

// The initials of every character of a UTF-8 text, in order.
std::string TextToInitials(std::string_view text);

// The same appended to out, for callers that convert many texts into one reused buffer.
void AppendTextToInitials(std::string_view text, std::string& out);

}  // namespace vorn
