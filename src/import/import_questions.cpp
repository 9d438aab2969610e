/*
 * Imports a question list into the bank. The encoding is taken as given or judged from the bytes,
 * and every line is checked to be text in it. UTF-8 is converted to code page 936, and each
 * two-field record gains the initials of its question as a third field. All records are formatted
 * into one string and handed to AppendToBank in a single call, so a failure at any step appends
 * nothing. The message functions turn an ImportOutcome into the text the dialog shows.
 */
#include "import/import_questions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bank/field_value.h"
#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "initials/initials.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace vorn {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

bool AllAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

ImportSourceEncoding DetectImportEncoding(std::string_view bytes) {
    // A byte-order mark decides alone; otherwise only non-ASCII well-formed UTF-8 counts, so an
    // empty or all-ASCII file, which reads the same either way, is taken as code page 936.
    if (StartsWithByteOrderMark(bytes) || (!AllAscii(bytes) && IsWellFormedUtf8(bytes))) {
        return ImportSourceEncoding::Utf8;
    }
    return ImportSourceEncoding::Cp936;
}

std::string ImportSucceededMessage(ImportSourceEncoding read) {
    return std::string(kImportSucceededText) +
           (read == ImportSourceEncoding::Utf8 ? "\n（导入文件按 UTF-8 编码读取。）"
                                               : "\n（导入文件按 GBK（代码页 936）编码读取。）");
}

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The line of bytes that position is on, from 1; CR LF, a lone CR and a lone LF each end one.
std::size_t LineAt(std::string_view bytes, std::size_t position) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < position && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

bool IsText(std::string_view line, ImportSourceEncoding encoding) {
    const bool utf8 = IsWellFormedUtf8(line);
    if (encoding == ImportSourceEncoding::Utf8) return utf8;
    // In code page 936 a line that is also well-formed, non-ASCII UTF-8 is refused, so a UTF-8
    // line amid code page 936 ones stops the import.
    return IsWellFormedCp936(line) && !(utf8 && !AllAscii(line));
}

// The first line (from 1) that is no text in encoding, or 0 when all are.
std::size_t FirstLineNotIn(std::string_view bytes, ImportSourceEncoding encoding) {
    std::size_t line = 1;
    while (!bytes.empty()) {
        std::size_t end = 0;
        while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
        if (!IsText(bytes.substr(0, end), encoding)) return line;
        // CR LF is stepped over as one end; a line end at the very end leaves nothing behind, so
        // no empty last line is checked.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        ++line;
    }
    return 0;
}

}  // namespace

std::string ImportFailedMessage(const ImportOutcome& outcome) {
    if (outcome.failure != ImportOutcome::Failure::NotInEncoding) return kImportFailedText;
    return "导入文件第 " + std::to_string(outcome.line) + " 行不是 " +
           (outcome.read == ImportSourceEncoding::Utf8 ? "UTF-8 " : "GBK（代码页 936）") +
           "编码的文字，没有导入任何题目。请把整个文件存为同一种编码后再导入。";
}

ImportOutcome ImportQuestions(const std::string& importPath, const std::string& bankPath,
                              ImportSourceEncoding encoding) {
    ImportOutcome outcome;
    HugeArray<char> bytes;
    if (!ReadWholeFile(importPath, bytes)) {
        outcome.failure = ImportOutcome::Failure::ListUnreadable;
        return outcome;
    }
    std::string_view read(bytes.data(), bytes.size());
    // Detect is resolved here, and read is set before any later failure, so the failure message
    // names the encoding tried.
    if (encoding == ImportSourceEncoding::Detect) encoding = DetectImportEncoding(read);
    outcome.read = encoding;
    if (encoding == ImportSourceEncoding::Utf8 && StartsWithByteOrderMark(read)) {
        read.remove_prefix(kByteOrderMark.size());
    }
    // A list half in another encoding would be stored garbled for good: all of it is refused.
    if (const std::size_t line = FirstLineNotIn(read, encoding); line != 0) {
        outcome.failure = ImportOutcome::Failure::NotInEncoding;
        outcome.line = line;
        return outcome;
    }
    // encoded holds the converted bytes that read then views, so lines reported for a record cut
    // short are counted in these converted bytes.
    std::string encoded;
    if (encoding == ImportSourceEncoding::Utf8) {
        encoded = EncodeCp936(read);
        read = encoded;
    }

    // Everything is read and formatted first, so a file cut short appends nothing at all.
    RecordReader reader(read);
    std::vector<FieldValue> fields;
    std::string records;
    std::size_t count = 0;
    while (!reader.AtEnd()) {
        const std::size_t start = reader.Position();
        if (!reader.ReadFields(2, fields)) {
            outcome.failure = ImportOutcome::Failure::CutShort;
            outcome.line = LineAt(read, start);
            return outcome;
        }
        const std::string initials = TextToInitials(fields[0].text);
        // The initials become the third field, after question and answer.
        fields.push_back(FieldValue::FromText(initials));
        records.append(FormatRecord(fields));
        ++count;
    }
    if (std::string reason = AppendToBank(bankPath, records); !reason.empty()) {
        outcome.failure = ImportOutcome::Failure::BankUnwritable;
        outcome.bankReason = std::move(reason);
        return outcome;
    }
    outcome.ok = true;
    outcome.records = count;
    return outcome;
}

}  // namespace vorn
