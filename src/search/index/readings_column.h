// Each question as the letters a player may type for it, so that initials search can follow
// every reading of a character and not only the one letter its stored initials give it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "search/index/folded_column.h"

namespace vorn {

// A set of typed characters: bit i for the letter 'a' + i, bit 26 + d for the digit d.
using LetterMask = std::uint64_t;

// The bit of one typed character (folded), 0 for anything but an ASCII letter or digit.
LetterMask LetterBit(char typed);

// A set of byte values, bit b for the byte b.
using ByteSet = std::array<std::uint64_t, 4>;

// One byte per character that can be typed at all: a Chinese character stands for the initials
// of all its readings, an ASCII letter or digit (after folding) for itself; everything else is
// skipped, as the stored initials skip it. Rows end with FoldedColumn::kSeparator.
class ReadingsColumn {
public:
    // A character whose set of initials is too rare to have a byte of its own is written as
    // this byte, its set kept aside by position.
    static constexpr unsigned char kRareSymbol = 0xFE;
    // Written for a character that cannot be typed: the separator, so never a symbol.
    static constexpr unsigned char kSkipped = 0xFF;

    // The byte a folded character is written as; kSkipped when it is skipped.
    static unsigned char SymbolOf(char32_t folded);

    // The column written row by row: from folded questions, or by a loader that folds them and
    // writes their symbols itself in the same pass.
    class Writer {
    public:
        Writer() : symbols_(FoldedColumn::kSeparator) {}

        // Appends the row of one folded question.
        void AppendFolded(std::string_view folded);
        // For a loader writing rows itself: every row ends with FoldedColumn::kSeparator, and
        // each kRareSymbol written is noted with the character it stands for and its offset in
        // the column's bytes.
        TextColumn& Symbols() { return symbols_; }
        void NoteRare(std::size_t offset, char32_t folded);
        // Appends the rows another writer wrote, its rare characters moved to their new offsets.
        void AppendRows(Writer rest);

    private:
        friend class ReadingsColumn;
        TextColumn symbols_;
        std::vector<std::pair<std::size_t, LetterMask>> rare_;
    };

    explicit ReadingsColumn(const FoldedColumn& questions);
    explicit ReadingsColumn(Writer written);

    const FoldedColumn& Symbols() const { return symbols_; }

    // The letters of the rare character at this offset of the column's bytes.
    LetterMask RareLetters(std::size_t offset) const;

    // The bytes of the column a typed character may meet (kRareSymbol included when a rare
    // character may be typed so), and how many of them the column holds; worked out once.
    struct TypedBytes {
        ByteSet bytes{};
        std::uint64_t count = 0;
    };
    const TypedBytes& BytesTypedAs(char typed) const;

    // Bytes held for the column, its row offsets and the rare characters.
    std::size_t MemoryBytes() const;

    // The rare characters by offset, ascending, with their letters: for passes that meet them
    // in order of offset.
    using RareCharacters = std::vector<std::pair<std::size_t, LetterMask>>;
    const RareCharacters& Rare() const { return rare_; }

private:
    static Writer WriteRows(const FoldedColumn& questions);

    RareCharacters rare_;
    FoldedColumn symbols_;
    std::array<TypedBytes, 36> typedBytes_;  // a to z, then 0 to 9
    TypedBytes untypable_;                   // nothing
};

}  // namespace vorn
