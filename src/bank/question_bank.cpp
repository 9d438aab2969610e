#include "bank/question_bank.h"

#include <cerrno>
#include <cstring>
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

std::string CompletingTail(const RecordLayout& layout) {
    using FieldEnd = RecordReader::FieldEnd;
    std::size_t read = 0;
    while (read < 3 && layout.fields[read].read) ++read;
    if (read == 0) return {};  // a record always has its first field: it starts before the end
    const RecordLayout::Field& last = layout.fields[read - 1];
    if (last.end != FieldEnd::FileEnd) {
        return read == 3 ? std::string() : std::string(3 - read - 1, ',') + "\r\n";
    }
    std::string tail = last.quoted && !last.closed ? "\"" : "";
    return tail + std::string(3 - read, ',') + "\r\n";
}

std::string NotABankFileReason(const std::string& path) {
    const FileStamp stamp = StampFile(path);
    if (!stamp.exists || stamp.regular) return {};
    return stamp.folder ? "is a folder, not a bank file" : "is not a regular file";
}

namespace {

// Leaves every field out: only the records' layouts are wanted.
struct NoFieldWriter {
    void Quoted(BankField, std::string_view, TextColumn&) const {}
    void Text(BankField, std::string_view, TextColumn&) const {}
};

// How a bank file ends, read under the writers' lock, and how to append after it.
struct BankEnd {
    std::size_t size = 0;  // without the bytes of an append that never finished
    std::size_t keep = 0;  // what stays before the appended bytes
    std::string tail;      // what goes between
};

// False when the file is there but cannot be read (errno tells why).
bool ReadBankEnd(const std::string& path, BankEnd& end) {
    const AppendedFileReading file(path);
    if (!file.IsOpen()) return errno == ENOENT;
    QuestionBank nothing;
    NoFieldWriter writer;
    std::vector<RecordLayout> layouts;
    RecordLayout last;
    bool any = false;
    BankFiller<NoFieldWriter> filler(nothing, writer, &layouts);
    const bool read = file.ReadInPieces(0, AppendedFileReading::kToTheEnd,
                                        [&](std::string_view bytes, bool lastPiece) {
                                            const std::size_t used = filler.Fill(bytes, lastPiece);
                                            if (!layouts.empty()) {
                                                last = layouts.back();
                                                any = true;
                                                layouts.clear();
                                            }
                                            return used;
                                        });
    if (!read) return false;
    end.size = end.keep = file.Size();
    if (!any) return true;
    end.tail = CompletingTail(last);
    // A line end after a comma would start one more, empty, field: the comma gives way to it.
    if (last.fields[2].read && last.fields[2].end == RecordReader::FieldEnd::Comma) {
        end.keep = end.size - 1;
        end.tail = "\r\n";
    }
    return true;
}

std::string SystemReason() { return std::strerror(errno); }

}  // namespace

std::string AppendToBank(const std::string& path, std::string_view records) {
    if (std::string reason = NotABankFileReason(path); !reason.empty()) return reason;
    const FileWriteLock lock(path);
    if (!lock.IsHeld()) return SystemReason();
    BankEnd end;
    if (!ReadBankEnd(path, end)) return SystemReason();
    std::string bytes = end.tail;
    bytes.append(records);
    switch (AppendToFile(lock, path, end.size, end.keep, records.empty() ? "" : bytes)) {
        case AppendResult::Appended:
            return {};
        case AppendResult::Changed:
            return "changed by another program meanwhile; nothing written";
        case AppendResult::Failed:
            break;
    }
    return SystemReason();
}

bool AppendRecord(const std::string& path, std::string_view question, std::string_view answer,
                  std::string_view initials) {
    return AppendToBank(path,
                        FormatRecord({FieldValue::FromText(question), FieldValue::FromText(answer),
                                      FieldValue::FromText(initials)}))
        .empty();
}

}  // namespace vorn
