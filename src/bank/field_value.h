// One field of a record file: text, a number kept as its exact digits, or empty.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

struct FieldValue {
    enum class Kind { Empty, Text, Number };

    Kind kind = Kind::Empty;
    // UTF-8 text, or a number's plain decimal form; empty for an empty field.
    std::string text;

    static FieldValue MakeText(std::string text);
    static FieldValue MakeEmpty();
    // A bank field: empty text is written as nothing, any other text quoted.
    static FieldValue FromText(std::string_view text);
    // The field for a bare (unquoted) entry: a number when it is one, empty, or text.
    static FieldValue FromBare(std::string_view bare);

    bool operator==(const FieldValue& other) const {
        return kind == other.kind && text == other.text;
    }
};

// The plain decimal form of a decimal number ("+007.50" gives "7.5"), or false when the text
// is not one: an optional sign, digits, and an optional fraction.
bool PlainDecimalForm(std::string_view text, std::string& plain);

// A field read as a whole number (a decimal form such as "+07" or "7.0" counts), or false.
bool ParseWholeNumber(const std::string& text, int& value);

}  // namespace vorn
