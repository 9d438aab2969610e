#include "import/unknown_questions.h"

#include <string>
#include <vector>

#include "bank/field_value.h"
#include "bank/record_file.h"
#include "platform/file_io.h"
#include "search/queries/read_text_matcher.h"

namespace vorn {
namespace {

// The record as written: a straight double quote would end the quoted field early, so it
// becomes the full-width one.
std::string Record(std::string_view question) {
    std::string text;
    for (const char c : question) {
        if (c == '"') {
            text += "\xEF\xBC\x82";  // U+FF02
        } else {
            text.push_back(c);
        }
    }
    return FormatRecord({FieldValue::FromText(text), FieldValue::MakeEmpty()});
}

// The questions of a list's bytes as compared: what the bytes were is what counts, so a
// character that code page 936 lacks compares as written.
std::vector<std::u32string> ListedQuestions(std::string_view bytes) {
    std::vector<std::u32string> listed;
    RecordReader reader(bytes);
    std::vector<FieldValue> fields;
    while (!reader.AtEnd()) {
        reader.ReadFields(2, fields);
        listed.push_back(ComparedCharacters(fields[0].text));
    }
    return listed;
}

}  // namespace

KeepOutcome KeepUnknownQuestion(const std::string& path, std::string_view question) {
    const std::string record = Record(question);
    const std::vector<std::u32string> adding = ListedQuestions(record);
    if (adding.empty() || adding.front().empty()) return KeepOutcome::AlreadyListed;
    // Held from the look for the question to its append, as every writer of a bank holds it.
    const FileWriteLock lock(path);
    if (!lock.IsHeld()) return KeepOutcome::Failed;
    HugeArray<char> bytes;
    if (IsRegularFile(path)) {
        if (!ReadAppendedFile(path, bytes)) return KeepOutcome::Failed;
        for (const std::u32string& listed :
             ListedQuestions(std::string_view(bytes.data(), bytes.size()))) {
            if (listed == adding.front()) return KeepOutcome::AlreadyListed;
        }
    }
    // A list a maintainer saved without a last line end gets one, so the record stays whole.
    const std::size_t size = bytes.size();
    const bool ended = size == 0 || bytes.data()[size - 1] == '\n';
    const std::string appended = ended ? record : "\r\n" + record;
    return AppendToFile(lock, path, size, size, appended) == AppendResult::Appended
               ? KeepOutcome::Added
               : KeepOutcome::Failed;
}

}  // namespace vorn
