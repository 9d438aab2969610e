// The two properties of characters the searches need from Unicode's tables.
#pragma once

namespace vorn {

// Unicode's simple case folding (one character to one character), as for caseless matching.
char32_t SimpleCaseFold(char32_t c);

// Whether c is a letter or a digit of any script: what text read off the screen is compared by.
bool IsLetterOrDigit(char32_t c);

// Whether c is white space by Unicode's White_Space property.
bool IsWhiteSpace(char32_t c);

}  // namespace vorn
