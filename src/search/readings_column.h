// Each question as the letters a player may type for it, so that initials search can follow
// every reading of a character and not only the one letter its stored initials give it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "search/folded_column.h"

namespace vorn {

// A set of typed characters: bit i for the letter 'a' + i, bit 26 + d for the digit d.
using LetterMask = std::uint64_t;

// The bit of one typed character (folded), 0 for anything but an ASCII letter or digit.
LetterMask LetterBit(char typed);

// One byte per character that can be typed at all: a Chinese character stands for the initials
// of all its readings, an ASCII letter or digit (after folding) for itself; everything else is
// skipped, as the stored initials skip it. Rows end with FoldedColumn::kSeparator.
class ReadingsColumn {
public:
    // A character whose set of initials is too rare to have a byte of its own is written as
    // this byte, its set kept aside by position.
    static constexpr unsigned char kRareSymbol = 0xFE;

    explicit ReadingsColumn(const FoldedColumn& questions);

    const FoldedColumn& Symbols() const { return symbols_; }

    // What a byte of the column stands for (nothing for the separator; for kRareSymbol, ask
    // RareLetters).
    static LetterMask SymbolLetters(unsigned char symbol);
    // The letters of the rare character at this offset of the column's bytes.
    LetterMask RareLetters(std::size_t offset) const;
    // Every letter some rare character may be typed as: kRareSymbol can stand for no other.
    static LetterMask AnyRareLetters();

    // Bytes held for the column, its row offsets and the rare characters.
    std::size_t MemoryBytes() const;

private:
    using RareCharacters = std::vector<std::pair<std::size_t, LetterMask>>;  // by offset

    static TextColumn WriteSymbols(const FoldedColumn& questions, RareCharacters& rare);

    RareCharacters rare_;  // filled while symbols_ is written, so declared first
    FoldedColumn symbols_;
};

}  // namespace vorn
