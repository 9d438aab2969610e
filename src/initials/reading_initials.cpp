/*
 * Maps characters to numbered initial-letter sets. A table of 65536 set numbers, built once on
 * first use, gives each listed character's set. The set number indexes the generated tables,
 * counted from 1 so that 0 means none.
 */
#include "initials/reading_initials.h"

#include <cstdint>
#include <vector>

#include "initials/reading_initial_tables.h"

namespace vorn {
namespace {

// Every listed character is in the Basic Multilingual Plane: a direct table of set numbers.
const std::vector<std::uint16_t>& SetIndexes() {
    static const std::vector<std::uint16_t> indexes = [] {
        std::vector<std::uint16_t> table(0x10000);
        for (std::size_t i = 0; i < kReadingInitialsTableCount; ++i) {
            for (const char32_t ch : kReadingInitialsTables[i].characters) {
                // i + 1 keeps 0 free for characters in no table.
                table[ch] = static_cast<std::uint16_t>(i + 1);
            }
        }
        return table;
    }();
    return indexes;
}

}  // namespace

std::size_t ReadingInitialsSetCount() { return kReadingInitialsTableCount; }

std::string_view ReadingInitialsSet(std::size_t index) {
    return index == 0 || index > kReadingInitialsTableCount
               ? std::string_view()
               : kReadingInitialsTables[index - 1].letters;
}

std::size_t ReadingInitialsIndex(char32_t ch) {
    const auto& indexes = SetIndexes();
    // Code points past the Basic Multilingual Plane have no entry and give set 0.
    return ch < indexes.size() ? indexes[ch] : 0;
}

std::string_view ReadingInitials(char32_t ch) {
    return ReadingInitialsSet(ReadingInitialsIndex(ch));
}

}  // namespace vorn
