// The substring search behind every scan: a SIMD prefilter on the needle's two rarest bytes
// (rarest by the byte counts of the text it will search), then a byte compare of candidates;
// and, for hits too dense for that, a branch-free marking of the rows that hold the needles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// How often each byte value occurs in a text; counted once per column, when the bank loads.
class ByteFrequencies {
public:
    ByteFrequencies() = default;  // nothing counted: every byte looks equally rare
    explicit ByteFrequencies(std::string_view text);

    std::uint64_t Count(unsigned char byte) const { return counts_[byte]; }
    std::uint64_t Total() const { return total_; }

private:
    std::array<std::uint64_t, 256> counts_{};
    std::uint64_t total_ = 0;
};

// Row marking compares this many leading bytes of each needle, one load per byte and vector.
inline constexpr std::size_t kMarkedBytes = 4;
// A needle marked on its own is compared by this many, so that a keyword of up to three Chinese
// characters marks its rows exactly: dense two-character keywords are common.
inline constexpr std::size_t kMarkedBytesOfOneNeedle = 9;
inline constexpr std::size_t kMaxMarkedNeedles = 10;

// Portable scans without vector instructions, on any processor. Avx512 scans as Avx2 does and
// marks rows with 64-byte vectors. Rows are marked at Avx2 and wider only.
enum class SimdWidth { Portable, Sse2, Avx2, Avx512 };

// The widest vectors this processor runs.
SimdWidth BestSimdWidth();

class SubstringFinder {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies);
    SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies, SimdWidth width);

    std::string_view Needle() const { return needle_; }
    SimdWidth Width() const { return width_; }

    // How many candidates the prefilter is expected to stop at in the counted text: a measure
    // of how rare the needle is, to pick the one worth scanning for among several.
    double ExpectedCandidates(const ByteFrequencies& frequencies) const;

    // The first position at or after from where the needle starts inside haystack, or npos; an
    // empty needle is found at from when from <= haystack.size().
    std::size_t Find(std::string_view haystack, std::size_t from = 0) const {
        return Find(haystack, from, haystack.size());
    }
    // The same, where the caller vouches that readable (>= haystack.size()) bytes from
    // haystack.data() may be read: a short row inside a column is then tested in whole vectors.
    std::size_t Find(std::string_view haystack, std::size_t from, std::size_t readable) const;

    // Whether MarkRows may be called and is exact: a needle of 1 to kMarkedBytesOfOneNeedle
    // bytes, and row marking available at the width chosen.
    bool MarksRows() const { return marksRows_; }

    // For text made of whole rows, each ended by the separator byte (which the needle must not
    // hold): sets bit i of rowBits for each row i, counted from 0, that contains the needle.
    // rowBits must hold one bit per row and one spare word, all zero. Only where MarksRows().
    void MarkRows(std::string_view text, char separator, std::uint64_t* rowBits) const;

    // Where the prefilter looks, and at which bytes; both positions are inside the needle.
    struct Probe {
        std::size_t first = 0;
        std::size_t second = 0;
        char firstByte = 0;
        char secondByte = 0;
    };

    using FindFunction = std::size_t (*)(std::string_view needle, const Probe& probe,
                                         const char* haystack, std::size_t size, std::size_t from,
                                         std::size_t readable);

private:
    std::string needle_;
    SimdWidth width_;
    Probe probe_;
    FindFunction find_;  // the scanning loop for the width chosen
    bool marksRows_;
};

// Whether MarkRowsInOrder runs here: AVX2 and a fast pext instruction.
bool RowMarkingAvailable();

// For text made of whole rows, each ended by the separator byte (which no needle may hold):
// sets bit i of rowBits for each row i, counted from 0, in which the needles occur in order,
// each starting at or after the earliest start of the one before it found so. Needles (1 to
// kMaxMarkedNeedles, none empty) are compared by their first kMarkedBytes bytes only, so a
// longer one marks a row that may not hold it in full. rowBits must hold one bit per row and
// one spare word, all zero. Only the last few bytes take branches that depend on the text, so
// rows that match often cost hardly more than rows that never do. Only where
// RowMarkingAvailable().
// width: Avx2 or Avx512, whichever this processor runs.
void MarkRowsInOrder(const std::vector<std::string_view>& needles, std::string_view text,
                     char separator, std::uint64_t* rowBits, SimdWidth width = BestSimdWidth());

}  // namespace vorn
