#include "bank/text_column.h"

namespace vorn {

TextColumn::TextColumn() {
    starts_.push_back(0);
    starts_.push_back(0);
}

TextColumn::TextColumn(char separator) : TextColumn() {
    separatorLength_ = 1;
    separator_ = separator;
}

void TextColumn::Append(std::string_view text) {
    bytes_.append(text.data(), text.size());
    EndRow();
}

void TextColumn::EndRow() {
    if (separatorLength_ != 0) bytes_.push_back(separator_);
    starts_.push_back(bytes_.size());
}

void TextColumn::AppendRows(TextColumn rows) {
    const std::size_t shift = bytes_.size();
    bytes_.append(rows.bytes_.data(), rows.bytes_.size());
    // rows.starts_[1] is its first row's start, which is this column's end already.
    const std::size_t first = starts_.size();
    starts_.resize_uninitialized(first + rows.RowCount());
    for (RowNumber row = 1; row <= rows.RowCount(); ++row) {
        starts_[first + row - 1] = rows.starts_[row + 1] + shift;
    }
}

void TextColumn::Reserve(std::size_t bytes, std::size_t rows) {
    bytes_.reserve(bytes + rows * separatorLength_);
    starts_.reserve(rows + 2);
}

void TextColumn::ShrinkToFit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}

}  // namespace vorn
