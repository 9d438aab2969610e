/*
 * Rewrites each folded question as one byte per character that has reading initials, so typed
 * initials can be searched with the same substring scans as text. Letters and digits stand for
 * themselves, and a character whose initials are one letter becomes that letter. Sets of several
 * letters get spare bytes, and the overflow shares kRareSymbol, whose letters are kept per byte
 * offset in rare_. The Writer builds the bytes and the rare list row by row, and can append
 * another Writer's rows after its own. The constructor then wraps the bytes as a FoldedColumn and
 * works out, for each typed letter or digit, which bytes it may match and how often they occur.
 */
#include "search/index/readings_column.h"

#include <algorithm>
#include <array>
#include <utility>

#include "initials/reading_initials.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Any character LetterBit does not know adds nothing, and a repeated letter sets its bit only
// once.
LetterMask MaskOf(std::string_view letters) {
    LetterMask mask = 0;
    for (const char letter : letters) mask |= LetterBit(letter);
    return mask;
}

// Which byte stands for which set of initials. A set of one letter is that letter, so a
// character read only as b is written like the Latin b. The commonest sets of several letters
// (the tables list them commonest first) take the bytes no letter, digit or separator uses;
// the few left over share kRareSymbol.
struct SymbolCoding {
    std::vector<unsigned char> symbolOfSet;   // by set number
    std::vector<unsigned char> symbolOfChar;  // by code point, the whole of the BMP
    std::array<LetterMask, 256> letters{};    // by byte
    LetterMask rareLetters = 0;               // of all sets written as kRareSymbol

    // Slot 0 stays unused, because set numbers start at 1 and ReadingInitialsIndex gives 0 for a
    // character with no set.
    SymbolCoding() : symbolOfSet(ReadingInitialsSetCount() + 1, 0) {
        for (unsigned c = 0; c < 256; ++c) {
            if (IsDigit(static_cast<unsigned char>(c)) || IsLetter(static_cast<unsigned char>(c))) {
                letters[c] = LetterBit(static_cast<char>(c));
            }
        }
        unsigned next = 0;
        for (std::size_t set = 1; set < symbolOfSet.size(); ++set) {
            const std::string_view initials = ReadingInitialsSet(set);
            if (initials.size() == 1) {
                symbolOfSet[set] = static_cast<unsigned char>(initials[0]);
                continue;
            }
            // next walks up from byte 0 past every letter and digit byte, handing each set of
            // several letters the next free byte. Once kRareSymbol is reached, later sets share
            // it, and their letters are merged into rareLetters.
            while (next < ReadingsColumn::kRareSymbol &&
                   (IsDigit(static_cast<unsigned char>(next)) ||
                    IsLetter(static_cast<unsigned char>(next)))) {
                ++next;
            }
            if (next < ReadingsColumn::kRareSymbol) {
                symbolOfSet[set] = static_cast<unsigned char>(next);
                letters[next] = MaskOf(initials);
                ++next;
            } else {
                symbolOfSet[set] = ReadingsColumn::kRareSymbol;
                rareLetters |= MaskOf(initials);
            }
        }
        // Every character of a bank is in the BMP; a question is then coded by one lookup per
        // character.
        symbolOfChar.assign(0x10000, ReadingsColumn::kSkipped);
        // ASCII letters and digits map to themselves. Every other ASCII character, and any
        // character with no set, stays kSkipped and writes no byte.
        for (char32_t ch = 0; ch < symbolOfChar.size(); ++ch) {
            if (ch < 0x80) {
                const auto c = static_cast<unsigned char>(ch);
                if (IsDigit(c) || IsLetter(c)) symbolOfChar[ch] = c;
                continue;
            }
            const std::size_t set = ReadingInitialsIndex(ch);
            if (set != 0) symbolOfChar[ch] = symbolOfSet[set];
        }
    }
};

const SymbolCoding& Coding() {
    // Built on the first call; later calls share the same tables.
    static const SymbolCoding coding;
    return coding;
}

}  // namespace

LetterMask LetterBit(char typed) {
    const auto c = static_cast<unsigned char>(typed);
    // a to z take bits 0 to 25 and 0 to 9 take bits 26 to 35, so 'c' gives 1 << 2 and '3' gives 1
    // << 29.
    if (IsLetter(c)) return LetterMask{1} << (c - 'a');
    if (IsDigit(c)) return LetterMask{1} << (26 + c - '0');
    return 0;
}

unsigned char ReadingsColumn::SymbolOf(char32_t folded) {
    // Code points above the BMP have no slot and are skipped.
    return folded > 0xFFFF ? kSkipped : Coding().symbolOfChar[folded];
}

ReadingsColumn::ReadingsColumn(const FoldedColumn& questions)
    : ReadingsColumn(WriteRows(questions)) {}

ReadingsColumn::ReadingsColumn(Writer written)
    : rare_(std::move(written.rare_)),
      symbols_(FoldedColumn::FromSearchedText(std::move(written.symbols_))) {
    const SymbolCoding& coding = Coding();
    // Entry i matches bit i of LetterBit and collects, as a 256-bit set, every byte whose letters
    // include that bit, with kRareSymbol included if any rare set holds the letter. Byte 200, for
    // example, goes to word 3, bit 8. count adds up how often those bytes occur in the column.
    for (std::size_t i = 0; i < typedBytes_.size(); ++i) {
        const LetterMask bit = LetterMask{1} << i;
        TypedBytes& typed = typedBytes_[i];
        for (unsigned byte = 0; byte < 256; ++byte) {
            if ((coding.letters[byte] & bit) != 0 ||
                (byte == kRareSymbol && (coding.rareLetters & bit) != 0)) {
                typed.bytes[byte / 64] |= std::uint64_t{1} << (byte % 64);
                typed.count += symbols_.Frequencies().Count(static_cast<unsigned char>(byte));
            }
        }
    }
}

const ReadingsColumn::TypedBytes& ReadingsColumn::BytesTypedAs(char typed) const {
    const LetterMask bit = LetterBit(typed);
    // The index is the position of the single set bit, so 'c' gives 2. A character with no bit
    // gets untypable_.
    return bit == 0 ? untypable_ : typedBytes_[static_cast<std::size_t>(__builtin_ctzll(bit))];
}

ReadingsColumn::Writer ReadingsColumn::WriteRows(const FoldedColumn& questions) {
    Writer writer;
    // At most one byte per character, and Chinese characters take three.
    writer.symbols_.Reserve(questions.Bytes().size() / 2, questions.RowCount());
    for (RowNumber row = 1; row <= questions.RowCount(); ++row) {
        writer.AppendFolded(questions.Row(row));
    }
    return writer;
}

void ReadingsColumn::Writer::AppendFolded(std::string_view folded) {
    const std::size_t rowStart = symbols_.Bytes().size();
    // The capacity is the row's byte length. Each character takes at least one UTF-8 byte and
    // writes at most one symbol, so the output fits.
    symbols_.AppendFilled(folded.size(), [&](char* out) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(folded.data());
        const auto length = static_cast<std::int32_t>(folded.size());
        char* const start = out;
        std::int32_t i = 0;
        // Folded text is well-formed UTF-8.
        while (i < length) {
            const char32_t ch = utf8::DecodeNextWellFormed(bytes, i);
            const unsigned char symbol = SymbolOf(ch);
            if (symbol == kSkipped) continue;
            if (symbol == kRareSymbol) {
                // The offset counts from the start of the whole symbol column, so rare_ grows in
                // ascending order as rows are appended.
                NoteRare(rowStart + static_cast<std::size_t>(out - start), ch);
            }
            *out++ = static_cast<char>(symbol);
        }
        // Only the bytes written are kept; a row of skipped characters writes none.
        return static_cast<std::size_t>(out - start);
    });
}

void ReadingsColumn::Writer::NoteRare(std::size_t offset, char32_t folded) {
    // Stores the character's full letter set, since kRareSymbol alone does not say which rare set
    // it stands for.
    rare_.emplace_back(offset, MaskOf(ReadingInitialsSet(ReadingInitialsIndex(folded))));
}

void ReadingsColumn::Writer::AppendRows(Writer rest) {
    // Offsets in rest count from its own start, so each one is moved by the bytes already here. If
    // both lists are ascending, the joined list stays ascending, as the binary search in
    // RareLetters needs.
    const std::size_t shift = symbols_.Bytes().size();
    symbols_.AppendRows(std::move(rest.symbols_));
    rare_.reserve(rare_.size() + rest.rare_.size());
    for (const auto& [offset, letters] : rest.rare_) rare_.emplace_back(offset + shift, letters);
}

LetterMask ReadingsColumn::RareLetters(std::size_t offset) const {
    const auto found = std::lower_bound(rare_.begin(), rare_.end(), offset,
                                        [](const std::pair<std::size_t, LetterMask>& entry,
                                           std::size_t at) { return entry.first < at; });
    // Gives 0 when no rare symbol was noted at that offset.
    return found != rare_.end() && found->first == offset ? found->second : 0;
}

std::size_t ReadingsColumn::MemoryBytes() const {
    // Row starts are counted as four bytes each, for RowCount plus two entries.
    return symbols_.Bytes().size() + (symbols_.RowCount() + 2) * sizeof(std::uint32_t) +
           rare_.capacity() * sizeof(rare_[0]);
}

}  // namespace vorn
