// The loader's one pass over a bank file's bytes, shared by LoadData and by loads that build more
// columns from the same fields while they are read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/field_value.h"
#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "platform/codepage.h"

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

// Fills bank from a bank file's bytes; writer appends each field to its column, with Quoted and
// Text as PlainFieldWriter has them. layouts, when given, gets one entry per row.
template <class Writer>
void FillBank(std::string_view bytes, QuestionBank& bank, Writer& writer,
              std::vector<RecordLayout>* layouts) {
    bank.Fill([&](TextColumn& questions, TextColumn& answers, TextColumn& initials) {
        RecordReader reader(bytes);
        bool more = true;
        const auto append = [&](BankField field, TextColumn& column, RecordLayout::Field& shape) {
            RecordReader::RawField raw;
            if (!more || !reader.ReadRawField(raw)) {
                // A record cut short still counts, with empty text for the fields never read.
                more = false;
                writer.Text(field, {}, column);
                return;
            }
            shape.read = true;
            shape.quoted = raw.quoted;
            shape.closed = raw.closed;
            shape.dropped = raw.dropped;
            shape.end = raw.end;
            if (raw.quoted) {
                writer.Quoted(field, raw.bytes, column);
            } else {
                writer.Text(field, FieldValue::FromBare(DecodeCp936(raw.bytes)).text, column);
            }
        };
        while (!reader.AtEnd()) {
            more = true;
            RecordLayout layout{reader.Position(), {}};
            append(BankField::Question, questions, layout.fields[0]);
            append(BankField::Answer, answers, layout.fields[1]);
            append(BankField::Initials, initials, layout.fields[2]);
            if (layouts != nullptr) layouts->push_back(layout);
        }
    });
}

// Empties bank, reads the bank file at path and hands its bytes to fill, then sets statusText
// as LoadData does. False when the file cannot be opened. Running out of memory is left to the
// caller (std::bad_alloc).
bool LoadBankBytes(const std::string& path, QuestionBank& bank, std::string& statusText,
                   const std::function<void(std::string_view bytes)>& fill);

}  // namespace vorn
