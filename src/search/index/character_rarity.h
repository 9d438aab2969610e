// How rare each letter or digit is among the bank's questions, as a weight: characters most
// questions hold (的, 是, 一) weigh little, those of few questions much. Text read off the screen
// that shares only a question's wording (的上一句是, 下列哪个, 以下哪项) with a question then
// holds little of its weight, however many characters they share.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/index/folded_column.h"

namespace vorn {

class CharacterRarity {
public:
    explicit CharacterRarity(const FoldedColumn& questions);

    // ln(1 + questions / questions holding c); a character no question holds weighs as much as
    // one that a single question holds.
    float Weight(char32_t c) const {
        if (c < bmp_.size()) return bmp_[c];
        const auto found = beyondBmp_.find(c);
        return found == beyondBmp_.end() ? rarest_ : found->second;
    }
    // The weight of all the characters of a text, each counted as often as it stands there.
    double Weight(const std::u32string& characters) const;

    std::size_t MemoryBytes() const;

private:
    std::vector<float> bmp_;  // where nearly all of a bank's characters are: one slot each
    std::unordered_map<char32_t, float> beyondBmp_;
    float rarest_ = 0;
};

}  // namespace vorn
