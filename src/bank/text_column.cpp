/*
 * Grows a column by appending bytes to one buffer and recording each row's end offset in starts_.
 * Append and AppendFilled check the 4 GiB limit before anything is written. AppendRows splices in
 * a whole column with its offsets shifted.
 */
#include "bank/text_column.h"

#include <new>
#include <utility>

namespace vorn {

TextColumn::TextColumn() {
    // The two zeros make row 0 the empty span from 0 to 0, and the second one also marks where row
    // 1 starts.
    starts_.push_back(0);
    starts_.push_back(0);
}

TextColumn::TextColumn(char separator) : TextColumn() {
    separatorLength_ = 1;
    separator_ = separator;
}

void TextColumn::Append(std::string_view text) {
    CheckRoomFor(text.size());
    bytes_.append(text.data(), text.size());
    EndRow();
}

void TextColumn::CheckRoomFor(std::size_t rowBytes) const {
    // The first test keeps the sum from overflowing for a huge row.
    if (rowBytes > kMaxBytes || bytes_.size() + separatorLength_ + rowBytes > kMaxBytes) {
        throw std::bad_alloc();
    }
}

void TextColumn::EndRow() {
    if (separatorLength_ != 0) bytes_.push_back(separator_);
    // The new end is also where the next row starts; the check made before writing keeps it within
    // uint32.
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void TextColumn::AppendRows(TextColumn rows) {
    const std::size_t shift = bytes_.size();
    // Checked before anything moves: a column refused stays as it was.
    if (rows.bytes_.size() > kMaxBytes - shift) throw std::bad_alloc();
    // Example: this column holds 10 bytes and rows has starts {0,0,4,9}; its rows are appended
    // starting at 14 and 19.
    for (std::size_t i = 2; i < rows.starts_.size(); ++i) {
        rows.starts_[i] += static_cast<std::uint32_t>(shift);
    }
    bytes_.append_taking(std::move(rows.bytes_), 0);
    // rows.starts_[1] is its first row's start, which is this column's end already.
    starts_.append_taking(std::move(rows.starts_), 2);
}

void TextColumn::Reserve(std::size_t bytes, std::size_t rows) {
    // Each row also takes its separator byte, and starts_ needs two entries beyond the rows.
    bytes_.reserve(bytes + rows * separatorLength_);
    starts_.reserve(rows + 2);
}

void TextColumn::ShrinkToFit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}

}  // namespace vorn
