// A column of texts stored back to back in one buffer, rows counted from 1; row 0 is the empty
// text. Optionally every row is followed by a separator byte, so that a substring search over
// the whole buffer can never match across two rows. Row starts take four bytes each, which
// bounds a column at 4 GiB of text: a bank that big could never be held anyway, and a column
// asked to grow past it throws std::bad_alloc, as running out of memory does, and stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/huge_array.h"

namespace vorn {

using RowNumber = std::uint32_t;

class TextColumn {
public:
    TextColumn();
    explicit TextColumn(char separator);

    RowNumber RowCount() const { return static_cast<RowNumber>(starts_.size() - 2); }

    // Row i without its separator; the empty text for row 0 or a row beyond the end.
    std::string_view Row(RowNumber i) const {
        if (i == 0 || i > RowCount()) return {};
        const std::size_t begin = starts_[i];
        return {bytes_.data() + begin, starts_[i + 1] - begin - separatorLength_};
    }

    void Append(std::string_view text);

    // Appends a row written in place: fill(char* out) writes at most maxBytes and returns how
    // many it wrote. Saves a copy when a row is decoded straight from a file.
    template <typename Fill>
    void AppendFilled(std::size_t maxBytes, Fill fill) {
        CheckRoomFor(maxBytes);
        const std::size_t begin = bytes_.size();
        bytes_.resize_uninitialized(begin + maxBytes);
        bytes_.resize_uninitialized(begin + fill(bytes_.data() + begin));
        EndRow();
    }
    // Appends the rows of a column with the same separator; their memory goes when rows does.
    void AppendRows(TextColumn rows);
    void Reserve(std::size_t bytes, std::size_t rows);
    void ShrinkToFit();

    // The most bytes a column holds, separators included.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

    // The whole buffer, separators included, and where row i starts in it.
    std::string_view Bytes() const { return {bytes_.data(), bytes_.size()}; }
    std::size_t RowStart(RowNumber i) const { return starts_[i]; }

private:
    // Throws when a row of this many bytes would take the column past kMaxBytes.
    void CheckRoomFor(std::size_t rowBytes) const;
    void EndRow();

    HugeArray<char> bytes_;
    // starts_[i] is where row i begins; starts_[RowCount() + 1] is the end. Row 0 is empty.
    HugeArray<std::uint32_t> starts_;
    std::size_t separatorLength_ = 0;
    char separator_ = 0;
};

}  // namespace vorn
