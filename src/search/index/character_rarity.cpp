/*
 * Counts, for each letter or digit, how many folded questions hold it, and turns each count into a
 * weight that Weight then only reads. Code points below 0x10000 get a slot in a flat array, and
 * the others go into a map. Both are filled once, here.
 */
#include "search/index/character_rarity.h"

#include <cmath>
#include <cstdint>

#include "platform/character_properties.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

constexpr char32_t kBmpEnd = 0x10000;

}  // namespace

CharacterRarity::CharacterRarity(const FoldedColumn& questions) : bmp_(kBmpEnd) {
    // Questions holding each character, each question counted once: the row that last counted
    // a character is kept beside its count.
    std::vector<std::uint32_t> holding(kBmpEnd, 0);
    // Rows are numbered from 1, so a slot still at 0 has never been counted. A character met again
    // in the same row is skipped, so a row holding 的 three times adds one.
    std::vector<RowNumber> lastRow(kBmpEnd, 0);
    // A new entry starts as a count of 0 and a row of 0, so it behaves like the two arrays above.
    std::unordered_map<char32_t, std::pair<std::uint32_t, RowNumber>> beyond;
    const RowNumber rowCount = questions.RowCount();
    for (RowNumber row = 1; row <= rowCount; ++row) {
        const std::string_view text = questions.Row(row);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto length = static_cast<std::int32_t>(text.size());
        for (std::int32_t i = 0; i < length;) {
            const std::int32_t c = utf8::DecodeNext(bytes, i, length);
            if (c < 0 || !IsLetterOrDigit(static_cast<char32_t>(c))) continue;
            const auto point = static_cast<char32_t>(c);
            if (point < kBmpEnd) {
                if (lastRow[point] == row) continue;
                lastRow[point] = row;
                ++holding[point];
            } else {
                auto& [count, last] = beyond[point];
                if (last == row) continue;
                last = row;
                ++count;
            }
        }
    }
    const double rows = rowCount;
    const auto weight = [rows](std::uint32_t count) {
        // A count of 0 is taken as 1. With 1000 rows, a character in 10 of them weighs ln(1 + 100)
        // ≈ 4.62, and one in every row weighs ln 2 ≈ 0.69.
        return static_cast<float>(std::log1p(rows / (count == 0 ? 1 : count)));
    };
    // This is the weight of code points beyond the BMP that no row holds. BMP slots with a count
    // of 0 reach the same value through the guard above.
    rarest_ = weight(1);
    for (char32_t c = 0; c < kBmpEnd; ++c) bmp_[c] = weight(holding[c]);
    for (const auto& [c, counted] : beyond) beyondBmp_.emplace(c, weight(counted.first));
}

double CharacterRarity::Weight(const std::u32string& characters) const {
    double total = 0;
    for (const char32_t c : characters) total += Weight(c);
    return total;
}

std::size_t CharacterRarity::MemoryBytes() const {
    // Each map entry is counted as its key, its value and two pointers.
    return bmp_.capacity() * sizeof(float) +
           beyondBmp_.size() * (sizeof(char32_t) + sizeof(float) + 2 * sizeof(void*));
}

}  // namespace vorn
