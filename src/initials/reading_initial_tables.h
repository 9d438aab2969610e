// The initial letters of all the readings of the Chinese characters code page 936 encodes,
// generated from Unicode's Unihan readings by scripts/generate-reading-initials.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// Every character listed reads with exactly these initials (zh, ch, sh as z, c, s), in
// alphabetical order; no character is in two tables.
struct ReadingInitialsTable {
    std::string_view letters;
    std::u32string_view characters;
};

extern const ReadingInitialsTable kReadingInitialsTables[];
extern const std::size_t kReadingInitialsTableCount;

}  // namespace vorn
