#include "bank/question_bank.h"

#include <new>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_io.h"

namespace vorn {

void QuestionBank::AppendRow(std::string_view question, std::string_view answer,
                             std::string_view initials) {
    questions_.Append(question);
    answers_.Append(answer);
    initials_.Append(initials);
}

void QuestionBank::Reserve(std::size_t bytes, std::size_t rows) {
    questions_.Reserve(bytes, rows);
    answers_.Reserve(bytes / 2, rows);
    initials_.Reserve(bytes / 4, rows);
}

std::string LoadedText(RowNumber count) {
    return "题库文件载入完成，可以开始答题。题目数量：" + std::to_string(count) +
           "\n关键字长度3字符，拼音长度7字符(可调)。";
}

namespace {

// Appends one field of the record being loaded to its column, as the text it is shown as. A
// quoted field, by far the most common, is decoded straight into the column. shape learns how
// the field was written.
void AppendField(RecordReader& reader, bool& more, TextColumn& column, RecordLayout::Field& shape) {
    RecordReader::RawField raw;
    if (!more || !reader.ReadRawField(raw)) {
        // A record cut short still counts, with empty text for the fields never read.
        more = false;
        column.Append({});
        return;
    }
    shape.read = true;
    shape.quoted = raw.quoted;
    shape.closed = raw.closed;
    shape.dropped = raw.dropped;
    shape.end = raw.end;
    if (raw.quoted) {
        column.AppendFilled(MaxDecodedSize(raw.bytes.size()),
                            [&raw](char* out) { return DecodeCp936Into(raw.bytes, out); });
        return;
    }
    column.Append(FieldValue::FromBare(DecodeCp936(raw.bytes)).text);
}

// The loader's one loop over a bank file's bytes; layouts, when given, gets one entry per row.
void FillBank(std::string_view bytes, QuestionBank& bank, std::vector<RecordLayout>* layouts) {
    bank.Fill([&](TextColumn& questions, TextColumn& answers, TextColumn& initials) {
        RecordReader reader(bytes);
        while (!reader.AtEnd()) {
            bool more = true;
            RecordLayout layout{reader.Position(), {}};
            AppendField(reader, more, questions, layout.fields[0]);
            AppendField(reader, more, answers, layout.fields[1]);
            AppendField(reader, more, initials, layout.fields[2]);
            if (layouts != nullptr) layouts->push_back(layout);
        }
    });
}

bool LoadWholeBank(const std::string& path, QuestionBank& bank, std::string& statusText) {
    bank = QuestionBank();
    HugeArray<char> bytes;
    if (!ReadAppendedFile(path, bytes)) {
        statusText = kLoadFailedText;
        return false;
    }
    FillBank({bytes.data(), bytes.size()}, bank, nullptr);
    statusText = LoadedText(bank.QuestionCount());
    return true;
}

}  // namespace

bool LoadData(const std::string& path, QuestionBank& bank, std::string& statusText) {
    // A bank too big for the memory there is ends the loading, never the program.
    try {
        return LoadWholeBank(path, bank, statusText);
    } catch (const std::bad_alloc&) {
        bank = QuestionBank();
        statusText = kOutOfMemoryText;
        return false;
    }
}

bool LoadBankFile(const std::string& path, LoadedBankFile& file) {
    file.bank = QuestionBank();
    file.layouts.clear();
    if (!ReadAppendedFile(path, file.bytes)) return false;
    // A written record takes about 70 bytes; reserving once spares regrowing a large vector.
    file.layouts.reserve(file.bytes.size() / 64 + 1);
    FillBank({file.bytes.data(), file.bytes.size()}, file.bank, &file.layouts);
    return true;
}

bool AppendRecord(const std::string& path, std::string_view question, std::string_view answer,
                  std::string_view initials) {
    return AppendRecordsToFile(
        path, FormatRecord({FieldValue::FromText(question), FieldValue::FromText(answer),
                            FieldValue::FromText(initials)}));
}

}  // namespace vorn
