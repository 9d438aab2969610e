// The loader's one pass over a bank file's bytes, shared by LoadData and by loads that build more
// columns from the same fields while they are read.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/field_value.h"
#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace vorn {

// Which field of a bank record.
enum class BankField { Question, Answer, Initials };

// Appends each field to its column as the text it is shown as.
struct PlainFieldWriter {
    // The code page 936 bytes of a quoted field, by far the most common: decoded straight into
    // the column.
    void Quoted(BankField, std::string_view cp936, TextColumn& column) const {
        column.AppendFilled(MaxDecodedSize(cp936.size()),
                            [cp936](char* out) { return DecodeCp936Into(cp936, out); });
    }
    // The text of a bare field, or the empty text of a field the file ended before.
    void Text(BankField, std::string_view text, TextColumn& column) const { column.Append(text); }
};

// Fills a bank from a bank file's bytes, given whole or piece by piece; writer appends each field
// to its column, with Quoted and Text as PlainFieldWriter has them. layouts, when given, gets one
// entry per row.
template <class Writer>
class BankFiller {
public:
    BankFiller(QuestionBank& bank, Writer& writer, std::vector<RecordLayout>* layouts)
        : bank_(bank), writer_(writer), layouts_(layouts) {}

    // Appends the records bytes hold and returns how many bytes they took. A record that runs
    // up to the end of the bytes may go on in the next piece, so it waits for it, unless the
    // bytes are the last of the file.
    std::size_t Fill(std::string_view bytes, bool last) {
        std::size_t used = 0;
        bank_.Fill([&](TextColumn& questions, TextColumn& answers, TextColumn& initials) {
            RecordReader reader(bytes);
            while (!reader.AtEnd()) {
                std::array<RecordReader::RawField, 3> raw;
                std::size_t read = 0;
                while (read < raw.size() && reader.ReadRawField(raw[read])) ++read;
                if (!last && reader.AtEnd()) break;
                RecordLayout layout{offset_ + used, {}};
                used = reader.Position();
                Append(BankField::Question, raw[0], read > 0, questions, layout.fields[0]);
                Append(BankField::Answer, raw[1], read > 1, answers, layout.fields[1]);
                Append(BankField::Initials, raw[2], read > 2, initials, layout.fields[2]);
                if (layouts_ != nullptr) layouts_->push_back(layout);
            }
        });
        offset_ += used;
        return used;
    }

private:
    void Append(BankField field, const RecordReader::RawField& raw, bool read, TextColumn& column,
                RecordLayout::Field& shape) {
        if (!read) {
            // A record cut short still counts, with empty text for the fields never read.
            writer_.Text(field, {}, column);
            return;
        }
        shape.read = true;
        shape.quoted = raw.quoted;
        shape.closed = raw.closed;
        shape.dropped = raw.dropped;
        shape.end = raw.end;
        if (raw.quoted) {
            writer_.Quoted(field, raw.bytes, column);
        } else {
            writer_.Text(field, FieldValue::FromBare(DecodeCp936(raw.bytes)).text, column);
        }
    }

    QuestionBank& bank_;
    Writer& writer_;
    std::vector<RecordLayout>* layouts_;
    std::size_t offset_ = 0;  // of the next piece's first byte in the file
};

// Empties bank, opens the bank file at path and lets read fill bank from it, then sets statusText
// as LoadData does. False (with an empty bank) when the file cannot be opened or read fails.
// Running out of memory is left to the caller (std::bad_alloc).
bool LoadBankInPieces(const std::string& path, QuestionBank& bank, std::string& statusText,
                      const std::function<bool(const AppendedFileReading& file)>& read);

}  // namespace vorn
