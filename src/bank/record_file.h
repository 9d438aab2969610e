// The comma-separated, quote-delimited record format of every file the program reads or writes.
// Bytes on disk are code page 936; fields in memory are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bank/field_value.h"

namespace vorn {

// The code page 936 bytes of one record and its CR LF: text quoted and unescaped, numbers
// bare, empty fields as nothing, fields separated by single commas.
std::string FormatRecord(const std::vector<FieldValue>& fields);

// Reads fields from the code page 936 bytes of a whole file. Fields run on across line ends;
// CR LF, a lone CR and a lone LF all end a line.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }

    // What ended a field: a comma, a line end, or the end of the file.
    enum class FieldEnd : unsigned char { Comma, LineEnd, FileEnd };

    // One field as it stands in the file: the code page 936 bytes of a quoted field's text, or
    // of a bare field with its surrounding spaces removed. How it was written is kept for the
    // tools that check banks: a quote never closed, or other bytes between the closing quote and
    // the separator (the reader drops them), show a text cut at a quote.
    struct RawField {
        std::string_view bytes;
        bool quoted = false;
        bool closed = true;
        bool dropped = false;
        FieldEnd end = FieldEnd::FileEnd;
    };

    // False when no data remains: reading past the end of the file.
    bool ReadRawField(RawField& field);
    bool ReadField(FieldValue& field);

    // Reads n fields into fields (resized to n). On reading past the end, the fields not read
    // are empty and false is returned.
    bool ReadFields(std::size_t n, std::vector<FieldValue>& fields);

    // Where the next field starts.
    std::size_t Position() const { return pos_; }

private:
    // Consumes up to and including the next comma or line end; dropped tells whether anything
    // but spaces came before it.
    FieldEnd SkipPastSeparator(bool& dropped);

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace vorn
