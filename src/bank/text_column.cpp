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

void TextColumn::Reserve(std::size_t bytes, std::size_t rows) {
    bytes_.reserve(bytes + rows * separatorLength_);
    starts_.reserve(rows + 2);
}

void TextColumn::ShrinkToFit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}

}  // namespace vorn
