#include "bank/question_bank.h"

#include <new>
#include <utility>
#include <vector>

#include "bank/bank_filler.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace vorn {

void QuestionBank::AppendRow(std::string_view question, std::string_view answer,
                             std::string_view initials) {
    questions_.Append(question);
    answers_.Append(answer);
    initials_.Append(initials);
}

void QuestionBank::AppendRows(QuestionBank rest) {
    questions_.AppendRows(std::move(rest.questions_));
    answers_.AppendRows(std::move(rest.answers_));
    initials_.AppendRows(std::move(rest.initials_));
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

bool LoadBankInPieces(const std::string& path, QuestionBank& bank, std::string& statusText,
                      const std::function<bool(const AppendedFileReading& file)>& read) {
    bank = QuestionBank();
    const AppendedFileReading file(path);
    if (!file.IsOpen() || !read(file)) {
        bank = QuestionBank();
        statusText = kLoadFailedText;
        return false;
    }
    statusText = LoadedText(bank.QuestionCount());
    return true;
}

bool LoadData(const std::string& path, QuestionBank& bank, std::string& statusText) {
    // A bank too big for the memory there is ends the loading, never the program.
    try {
        PlainFieldWriter writer;
        BankFiller<PlainFieldWriter> filler(bank, writer, nullptr);
        return LoadBankInPieces(path, bank, statusText, [&filler](const AppendedFileReading& file) {
            return file.ReadInPieces(
                0, AppendedFileReading::kToTheEnd,
                [&filler](std::string_view bytes, bool last) { return filler.Fill(bytes, last); });
        });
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
    PlainFieldWriter writer;
    BankFiller<PlainFieldWriter>(file.bank, writer, &file.layouts)
        .Fill({file.bytes.data(), file.bytes.size()}, true);
    return true;
}

bool AppendRecord(const std::string& path, std::string_view question, std::string_view answer,
                  std::string_view initials) {
    return AppendRecordsToFile(
        path, FormatRecord({FieldValue::FromText(question), FieldValue::FromText(answer),
                            FieldValue::FromText(initials)}));
}

}  // namespace vorn
