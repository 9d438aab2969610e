#include "search/character_pair_index.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <unordered_map>

namespace vorn {
namespace {

// Code points need 21 bits: a pair's key is a above b, in order of a then b. Packed this tight,
// neighbouring keys whose first characters differ are closer, and their differences shorter.
constexpr int kCodePointBits = 21;
constexpr char32_t kLastCodePoint = 0x10FFFF;

std::uint64_t Key(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << kCodePointBits) | b;
}

// Calls pair(key) once for each distinct pair of neighbouring letters or digits of the row.
template <class Pair>
void ForEachPair(std::string_view row, std::vector<std::uint64_t>& scratch, Pair pair) {
    scratch.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.data());
    const auto length = static_cast<std::int32_t>(row.size());
    UChar32 previous = -1;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool counted = c >= 0 && u_isalnum(c);
        if (counted && previous >= 0) {
            scratch.push_back(Key(static_cast<char32_t>(previous), static_cast<char32_t>(c)));
        }
        previous = counted ? c : -1;
    }
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    for (const std::uint64_t key : scratch) pair(key);
}

std::size_t VarintSize(std::uint64_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

std::uint8_t* PutVarint(std::uint64_t value, std::uint8_t* out) {
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
    return out;
}

std::uint64_t GetVarint(const std::uint8_t*& in) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

// One pair while the index is built: the last row it was seen in, and the bytes its rows take
// (first pass), then where its next row goes (second pass).
struct PairRows {
    RowNumber last = 0;
    std::size_t bytes = 0;
};

}  // namespace

CharacterPairIndex::CharacterPairIndex(const FoldedColumn& questions) {
    // Two passes over the rows: the first sizes each pair's rows, the second writes them in
    // place; no list of every (pair, row) is ever held. Rows come in ascending order, so each
    // is written as its distance from the pair's last.
    std::unordered_map<std::uint64_t, PairRows> pairs;
    std::vector<std::uint64_t> scratch;
    const RowNumber rowCount = questions.RowCount();
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch, [&pairs, row](std::uint64_t key) {
            PairRows& pair = pairs[key];
            pair.bytes += VarintSize(row - pair.last);
            pair.last = row;
        });
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(pairs.size());
    for (const auto& [key, rows] : pairs) keys.push_back(key);
    std::sort(keys.begin(), keys.end());

    // Each pair's head is written now; its rows leave a gap the second pass fills.
    const auto keyStep = [&keys](std::size_t i) -> std::uint64_t {
        return i % kPairsPerBlock == 0 ? 0 : keys[i] - keys[i - 1];
    };
    const std::size_t blocks = (keys.size() + kPairsPerBlock - 1) / kPairsPerBlock;
    blockKeys_.reserve(blocks);
    blockStarts_.reserve(blocks);
    std::size_t total = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t rowBytes = pairs[keys[i]].bytes;
        total += VarintSize(keyStep(i)) + VarintSize(rowBytes) + rowBytes;
    }
    bytes_.resize(total);
    std::uint8_t* out = bytes_.data();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % kPairsPerBlock == 0) {
            blockKeys_.push_back(keys[i]);
            blockStarts_.push_back(static_cast<std::size_t>(out - bytes_.data()));
        }
        PairRows& pair = pairs[keys[i]];
        const std::size_t rowBytes = pair.bytes;
        out = PutVarint(keyStep(i), out);
        out = PutVarint(rowBytes, out);
        pair.last = 0;
        pair.bytes = static_cast<std::size_t>(out - bytes_.data());
        out += rowBytes;
    }
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch, [this, &pairs, row](std::uint64_t key) {
            PairRows& pair = pairs[key];
            std::uint8_t* at = bytes_.data() + pair.bytes;
            pair.bytes += static_cast<std::size_t>(PutVarint(row - pair.last, at) - at);
            pair.last = row;
        });
    }
}

void CharacterPairIndex::FindRows(char32_t a, char32_t b, std::vector<RowNumber>& rows) const {
    rows.clear();
    if (a > kLastCodePoint || b > kLastCodePoint) return;
    const std::uint64_t key = Key(a, b);
    const auto after = std::upper_bound(blockKeys_.begin(), blockKeys_.end(), key);
    if (after == blockKeys_.begin()) return;
    const auto block = static_cast<std::size_t>(after - blockKeys_.begin()) - 1;
    const std::uint8_t* in = bytes_.data() + blockStarts_[block];
    const std::uint8_t* blockEnd =
        bytes_.data() + (block + 1 < blockStarts_.size() ? blockStarts_[block + 1] : bytes_.size());
    std::uint64_t current = blockKeys_[block];
    while (in < blockEnd) {
        current += GetVarint(in);
        const std::uint64_t length = GetVarint(in);
        if (current > key) return;
        if (current == key) {
            const std::uint8_t* end = in + length;
            RowNumber row = 0;
            while (in < end) {
                row += static_cast<RowNumber>(GetVarint(in));
                rows.push_back(row);
            }
            return;
        }
        in += length;
    }
}

std::size_t CharacterPairIndex::MemoryBytes() const {
    return bytes_.capacity() + blockKeys_.capacity() * sizeof(std::uint64_t) +
           blockStarts_.capacity() * sizeof(std::size_t);
}

}  // namespace vorn
