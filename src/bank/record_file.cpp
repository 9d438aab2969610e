/*
 * Writes and reads the comma-separated record format. FormatRecord joins the fields into one UTF-8
 * line, quoting text fields, then encodes the whole line to code page 936 and ends it with CR LF.
 * RecordReader walks a byte view with a single cursor, pos_, that only moves forward. ReadRawField
 * skips leading spaces, takes a quoted or bare field, and then lets SkipPastSeparator consume
 * everything up to and including the next comma or line end. ReadField decodes those bytes, and
 * ReadFields calls it n times.
 */
#include "bank/record_file.h"

#include "platform/codepage.h"

namespace vorn {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string FormatRecord(const std::vector<FieldValue>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) line.push_back(',');
        const FieldValue& field = fields[i];
        switch (field.kind) {
            case FieldValue::Kind::Text:
                line.push_back('"');
                line.append(field.text);
                line.push_back('"');
                break;
            case FieldValue::Kind::Number:
                line.append(field.text);
                break;
            case FieldValue::Kind::Empty:
                break;
        }
    }
    // The line is encoded as a whole once the fields are joined; the CR LF is added afterwards as
    // plain bytes.
    std::string bytes = EncodeCp936(line);
    bytes.append("\r\n");
    return bytes;
}

RecordReader::FieldEnd RecordReader::SkipPastSeparator(bool& dropped) {
    while (pos_ < bytes_.size()) {
        const char c = bytes_[pos_++];
        if (c == ',') return FieldEnd::Comma;
        if (IsLineEnd(c)) {
            // A CR followed directly by an LF counts as one line end, so CR LF does not leave an
            // empty line behind.
            if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
            return FieldEnd::LineEnd;
        }
        // Spaces between a closing quote and the separator are allowed; any other byte marks the
        // field as cut.
        if (c != ' ') dropped = true;
    }
    return FieldEnd::FileEnd;
}

bool RecordReader::ReadRawField(RawField& field) {
    // This is checked before spaces are skipped, so spaces at the very end of the file still read
    // as one more empty field that ends at FileEnd.
    if (AtEnd()) return false;
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;

    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
        // A quoted field ends at the next quote, or takes the rest of the file without one.
        const std::size_t start = pos_ + 1;
        std::size_t close = bytes_.find('"', start);
        // Without a closing quote the text takes every remaining byte, and closed comes out false.
        if (close == std::string_view::npos) close = bytes_.size();
        field = {bytes_.substr(start, close - start), true, close < bytes_.size(), false,
                 FieldEnd::FileEnd};
        pos_ = close;
        // The cursor steps past the closing quote only when one was found.
        if (pos_ < bytes_.size()) ++pos_;
        field.end = SkipPastSeparator(field.dropped);
        return true;
    }

    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && bytes_[end - 1] == ' ') --end;
    field = {bytes_.substr(start, end - start), false};
    field.end = SkipPastSeparator(field.dropped);
    return true;
}

bool RecordReader::ReadField(FieldValue& field) {
    RawField raw;
    if (!ReadRawField(raw)) return false;
    field.text.clear();
    AppendDecodedCp936(raw.bytes, field.text);
    if (raw.quoted) {
        field.kind = FieldValue::Kind::Text;
    } else {
        // A bare field's decoded text goes to FieldValue::FromBare, and the result replaces the
        // whole field.
        field = FieldValue::FromBare(field.text);
    }
    return true;
}

bool RecordReader::ReadFields(std::size_t n, std::vector<FieldValue>& fields) {
    fields.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!ReadField(fields[i])) {
            // Fields that were not reached are reset to empty, so values left in a reused vector
            // by resize do not survive.
            for (std::size_t j = i; j < n; ++j) fields[j] = FieldValue::MakeEmpty();
            return false;
        }
    }
    return true;
}

}  // namespace vorn
