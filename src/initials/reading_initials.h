// The initials a player may type for a character: the first letters of all its Mandarin
// readings, where the stored initials give each character one letter from its code alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// The initial letters of every reading of ch, lowercase, in alphabetical order ("cz" for 长);
// empty for a character no reading is known for (everything but Chinese characters).
std::string_view ReadingInitials(char32_t ch);

// The tables' letter sets, each once, numbered from 1; ReadingInitialsIndex gives a character's
// set number, 0 for none.
std::size_t ReadingInitialsSetCount();
std::string_view ReadingInitialsSet(std::size_t index);
std::size_t ReadingInitialsIndex(char32_t ch);

}  // namespace vorn
