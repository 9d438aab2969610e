#include "bank/field_value.h"

#include <charconv>

namespace vorn {

FieldValue FieldValue::MakeText(std::string text) { return {Kind::Text, std::move(text)}; }

FieldValue FieldValue::MakeEmpty() { return {}; }

FieldValue FieldValue::FromText(std::string_view text) {
    return text.empty() ? MakeEmpty() : MakeText(std::string(text));
}

FieldValue FieldValue::FromBare(std::string_view bare) {
    if (bare.empty()) return MakeEmpty();
    std::string plain;
    if (PlainDecimalForm(bare, plain)) return {Kind::Number, std::move(plain)};
    return MakeText(std::string(bare));
}

bool PlainDecimalForm(std::string_view text, std::string& plain) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::string_view integer = text.substr(integerStart, i - integerStart);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    if (i != text.size() || (integer.empty() && fraction.empty())) return false;

    while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    plain.clear();
    if (negative && !(integer.empty() && fraction.empty())) plain.push_back('-');
    if (integer.empty()) {
        plain.push_back('0');
    } else {
        plain.append(integer);
    }
    if (!fraction.empty()) {
        plain.push_back('.');
        plain.append(fraction);
    }
    return true;
}

bool ParseWholeNumber(const std::string& text, int& value) {
    std::string plain;
    if (!PlainDecimalForm(text, plain)) return false;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace vorn
