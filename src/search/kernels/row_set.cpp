#include "search/kernels/row_set.h"

#include <algorithm>
#include <iterator>

#include "search/kernels/simd_kernels.h"

namespace vorn {

RowSet::RowSet(const std::vector<RowNumber>& rows) {
    if (rows.empty()) return;
    words_.assign(*std::max_element(rows.begin(), rows.end()) / 64 + 1, 0);
    for (const RowNumber row : rows) words_[row / 64] |= std::uint64_t{1} << (row % 64);
}

namespace {

// Eight rows are written per turn whether marked or not, and the surplus cut off after: the loop
// then runs a number of turns that hardly varies from word to word, where a branch per row would
// not.
__attribute__((always_inline)) inline void AppendMarkedRowsOf(const std::uint64_t* marks,
                                                              RowNumber first, RowNumber end,
                                                              std::vector<RowNumber>& rows) {
    const std::size_t words = (end - first + 63) / 64;
    std::size_t marked = 0;
    for (std::size_t word = 0; word < words; ++word) {
        marked += static_cast<std::size_t>(__builtin_popcountll(marks[word]));
    }
    std::size_t size = rows.size();
    rows.resize(size + marked + 8);
    RowNumber* out = rows.data();
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t bits = marks[word];
        const RowNumber base = first + static_cast<RowNumber>(word * 64);
        RowNumber* next = out + size;
        size += static_cast<std::size_t>(__builtin_popcountll(bits));
        while (bits != 0) {
            for (int i = 0; i < 8; ++i) {
                next[i] = base + static_cast<RowNumber>(bits == 0 ? 0 : __builtin_ctzll(bits));
                bits &= bits - 1;
            }
            next += 8;
        }
    }
    rows.resize(size);
}

#if VORN_X86_KERNELS
// The same with the processor's own bit count, where the generic build calls a library loop
// for each word.
__attribute__((target("popcnt,bmi"))) void AppendMarkedRowsPopcnt(const std::uint64_t* marks,
                                                                  RowNumber first, RowNumber end,
                                                                  std::vector<RowNumber>& rows) {
    AppendMarkedRowsOf(marks, first, end, rows);
}
#endif

}  // namespace

void AppendMarkedRows(const std::uint64_t* marks, RowNumber first, RowNumber end,
                      std::vector<RowNumber>& rows) {
#if VORN_X86_KERNELS
    static const bool popcnt = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    }();
    if (popcnt) return AppendMarkedRowsPopcnt(marks, first, end, rows);
#endif
    AppendMarkedRowsOf(marks, first, end, rows);
}

void MergeRows(std::vector<RowNumber>& rows, const std::vector<RowNumber>& more) {
    if (more.empty()) return;
    std::vector<RowNumber> merged;
    merged.reserve(rows.size() + more.size());
    std::set_union(rows.begin(), rows.end(), more.begin(), more.end(), std::back_inserter(merged));
    rows.swap(merged);
}

}  // namespace vorn
