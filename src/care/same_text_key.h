// When two questions (or two answers) count as the same for the bank care tools: equal after
// the searches' folding, with spaces left out and full-width punctuation read as half-width.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The comparable form of a UTF-8 text, made in buffer (which only ever grows, so that making
// millions of keys in one buffer costs no allocation) and valid until its next use.
std::string_view MakeSameTextKey(std::string_view text, std::string& buffer);

// True when the text holds nothing but spaces, half- or full-width.
bool IsBlankText(std::string_view text);

}  // namespace vorn
