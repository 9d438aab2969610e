#include "search/index/character_pair_index.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/character_properties.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

// Code points need 21 bits: a pair's key is a above b, in order of a then b. Packed this tight,
// neighbouring keys whose first characters differ are closer, and their differences shorter.
constexpr int kCodePointBits = 21;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// A pair's rows are written as the gaps between them, less one, each cut at a power of two
// chosen for the pair: the quotient in unary (that many 1 bits, then a 0), the remainder in that
// many bits. The power goes in the low bits of the pair's length.
constexpr int kPowerBits = 5;
// Bits written or read at once; a load of eight bytes always holds them past a bit's offset.
constexpr int kChunkBits = 56;
// What a load of eight bytes may read past a pair's last byte.
constexpr std::size_t kReadSlack = 8;

std::uint64_t Key(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << kCodePointBits) | b;
}

// Calls pair(key) once for each distinct pair of neighbouring letters or digits of the row.
template <class Pair>
void ForEachPair(std::string_view row, std::vector<std::uint64_t>& scratch, Pair pair) {
    scratch.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.data());
    const auto length = static_cast<std::int32_t>(row.size());
    std::int32_t previous = -1;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t c = utf8::DecodeNext(bytes, i, length);
        const bool counted = c >= 0 && IsLetterOrDigit(static_cast<char32_t>(c));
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

// The power for gaps averaging this much above one: the one that writes them shortest when
// they are spread as rows holding a pair by chance are.
int PowerFor(std::uint64_t gapsLessOne, std::uint64_t count) {
    const std::uint64_t mean = gapsLessOne / count;
    int power = 0;
    while (power < 31 && (std::uint64_t{2} << power) <= mean) ++power;
    return power;
}

// Up to kChunkBits bits, lowest first, into zeroed bytes at a bit offset.
void PutBits(std::uint8_t* bytes, std::size_t& bit, std::uint64_t value, int count) {
    std::uint64_t word;
    std::memcpy(&word, bytes + bit / 8, sizeof word);
    word |= value << (bit % 8);
    std::memcpy(bytes + bit / 8, &word, sizeof word);
    bit += static_cast<std::size_t>(count);
}

// The kChunkBits bits from a bit offset, lowest first.
std::uint64_t PeekBits(const std::uint8_t* bytes, std::size_t bit) {
    std::uint64_t word;
    std::memcpy(&word, bytes + bit / 8, sizeof word);
    return (word >> (bit % 8)) & ((std::uint64_t{1} << kChunkBits) - 1);
}

void PutGap(std::uint8_t* bytes, std::size_t& bit, std::uint64_t gapLessOne, int power) {
    for (std::uint64_t ones = gapLessOne >> power; ones > 0;) {
        const int run = static_cast<int>(std::min<std::uint64_t>(ones, kChunkBits));
        PutBits(bytes, bit, (std::uint64_t{1} << run) - 1, run);
        ones -= static_cast<std::uint64_t>(run);
    }
    ++bit;  // the 0 that ends the quotient
    PutBits(bytes, bit, gapLessOne & ((std::uint64_t{1} << power) - 1), power);
}

std::uint64_t GetGap(const std::uint8_t* bytes, std::size_t& bit, int power) {
    std::uint64_t quotient = 0;
    for (;;) {
        const std::uint64_t chunk = PeekBits(bytes, bit);
        const int ones = __builtin_ctzll(~chunk);
        if (ones < kChunkBits) {
            quotient += static_cast<std::uint64_t>(ones);
            bit += static_cast<std::size_t>(ones) + 1;
            break;
        }
        quotient += kChunkBits;
        bit += kChunkBits;
    }
    const std::uint64_t remainder = PeekBits(bytes, bit) & ((std::uint64_t{1} << power) - 1);
    bit += static_cast<std::size_t>(power);
    return (quotient << power) | remainder;
}

// One pair while the index is built: how many rows hold it and the last of them, then where
// its rows go among all pairs' rows and the bit its next row goes to.
struct PairRows {
    RowNumber count = 0;
    RowNumber last = 0;
    int power = 0;
    std::size_t start = 0;
    std::size_t bit = 0;
};

}  // namespace

CharacterPairIndex::CharacterPairIndex(const FoldedColumn& questions) {
    // Two passes over the rows: the first counts each pair's rows, which sizes its stretch of
    // a scratch buffer, and the second writes them there; no list of every (pair, row) is ever
    // held. Rows come in ascending order, so each is written as its gap from the pair's last.
    std::unordered_map<std::uint64_t, PairRows> pairs;
    std::vector<std::uint64_t> scratch;
    const RowNumber rowCount = questions.RowCount();
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch, [&pairs, row](std::uint64_t key) {
            PairRows& pair = pairs[key];
            ++pair.count;
            pair.last = row;
        });
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(pairs.size());
    for (const auto& [key, rows] : pairs) keys.push_back(key);
    std::sort(keys.begin(), keys.end());

    // A stretch as long as the gaps could need: the quotients add up to at most the sum of the
    // gaps over the power.
    std::size_t scratchBits = 0;
    for (auto& [key, pair] : pairs) {
        const std::uint64_t gapsLessOne = pair.last - pair.count;
        pair.power = PowerFor(gapsLessOne, pair.count);
        pair.start = scratchBits;
        pair.bit = scratchBits;
        scratchBits += pair.count * (1 + static_cast<std::size_t>(pair.power)) +
                       static_cast<std::size_t>(gapsLessOne >> pair.power);
        pair.last = 0;
    }
    std::vector<std::uint8_t> gaps(scratchBits / 8 + 1 + kReadSlack);
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch, [&pairs, &gaps, row](std::uint64_t key) {
            PairRows& pair = pairs[key];
            PutGap(gaps.data(), pair.bit, row - pair.last - 1, pair.power);
            pair.last = row;
        });
    }

    // Each pair, in key order: its key step, its length and power, then its gaps, moved to a
    // whole byte of their own.
    const auto keyStep = [&keys](std::size_t i) -> std::uint64_t {
        return i % kPairsPerBlock == 0 ? 0 : keys[i] - keys[i - 1];
    };
    const auto gapBytes = [](const PairRows& pair) { return (pair.bit - pair.start + 7) / 8; };
    std::size_t total = kReadSlack;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const PairRows& pair = pairs[keys[i]];
        const std::size_t length = gapBytes(pair);
        total += VarintSize(keyStep(i)) + VarintSize(length << kPowerBits) +
                 VarintSize(pair.count) + length;
    }
    const std::size_t blocks = (keys.size() + kPairsPerBlock - 1) / kPairsPerBlock;
    blockKeys_.reserve(blocks);
    blockStarts_.reserve(blocks);
    bytes_.resize(total);
    std::uint8_t* out = bytes_.data();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % kPairsPerBlock == 0) {
            blockKeys_.push_back(keys[i]);
            blockStarts_.push_back(static_cast<std::size_t>(out - bytes_.data()));
        }
        const PairRows& pair = pairs[keys[i]];
        const std::size_t length = gapBytes(pair);
        out = PutVarint(keyStep(i), out);
        out = PutVarint((length << kPowerBits) | static_cast<std::size_t>(pair.power), out);
        out = PutVarint(pair.count, out);
        std::size_t from = pair.start;
        for (std::size_t bit = 0; bit < pair.bit - pair.start;) {
            const int count =
                static_cast<int>(std::min<std::size_t>(kChunkBits, pair.bit - pair.start - bit));
            PutBits(out, bit, PeekBits(gaps.data(), from) & ((std::uint64_t{1} << count) - 1),
                    count);
            from += static_cast<std::size_t>(count);
        }
        out += length;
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
        bytes_.data() +
        (block + 1 < blockStarts_.size() ? blockStarts_[block + 1] : bytes_.size() - kReadSlack);
    std::uint64_t current = blockKeys_[block];
    while (in < blockEnd) {
        current += GetVarint(in);
        const std::uint64_t head = GetVarint(in);
        const std::uint64_t count = GetVarint(in);
        const std::size_t length = head >> kPowerBits;
        if (current > key) return;
        if (current == key) {
            const int power = static_cast<int>(head & ((1u << kPowerBits) - 1));
            rows.resize(count);
            RowNumber row = 0;
            std::size_t bit = 0;
            for (RowNumber& each : rows) {
                row += static_cast<RowNumber>(GetGap(in, bit, power) + 1);
                each = row;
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
