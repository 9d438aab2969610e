#include "import/import_questions.h"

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

ImportOutcome ImportQuestions(const std::string& importPath, const std::string& bankPath,
                              ImportSourceEncoding encoding) {
    ImportOutcome outcome;
    HugeArray<char> bytes;
    if (!ReadWholeFile(importPath, bytes)) return outcome;
    std::string_view read(bytes.data(), bytes.size());
    if (encoding == ImportSourceEncoding::Detect) encoding = DetectImportEncoding(read);
    outcome.read = encoding;
    std::string encoded;
    if (encoding == ImportSourceEncoding::Utf8) {
        if (StartsWithByteOrderMark(read)) read.remove_prefix(kByteOrderMark.size());
        encoded = EncodeCp936(read);
        read = encoded;
    }

    // Everything is read and formatted first, so a file cut short appends nothing at all.
    RecordReader reader(read);
    std::vector<FieldValue> fields;
    std::string records;
    std::size_t count = 0;
    while (!reader.AtEnd()) {
        if (!reader.ReadFields(2, fields)) return outcome;
        const std::string initials = TextToInitials(fields[0].text);
        fields.push_back(FieldValue::FromText(initials));
        records.append(FormatRecord(fields));
        ++count;
    }
    if (!AppendToBank(bankPath, records).empty()) return outcome;
    outcome.ok = true;
    outcome.records = count;
    return outcome;
}

}  // namespace vorn
