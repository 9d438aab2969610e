// The data behind pinyin initials: code page 936 code ranges that share an initial, and the
// characters outside those ranges listed letter by letter.
#pragma once

#include <array>
#include <string_view>
#include <unordered_map>

namespace vorn {

// Codes first..last (inclusive) all read with this initial.
struct InitialRange {
    char letter;
    int first;
    int last;
};

// Characters read with this initial although their codes lie in no range.
struct InitialTable {
    char letter;
    std::u32string_view characters;
};

// In the order they are tried, a to z.
extern const std::array<InitialRange, 23> kInitialRanges;
extern const std::array<InitialTable, 23> kInitialTables;

// Every table character with its letter; no character is in two tables, so one map serves.
const std::unordered_map<char32_t, char>& InitialTableLetters();

}  // namespace vorn
