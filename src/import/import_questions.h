// Importing a question list: a record file of question-answer pairs appended to the bank with
// the initials of each question. All records arrive in one write, or none do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr char kImportSucceededText[] = "导入完成，新题库将在重新启动本程序后使用。";
inline constexpr char kImportFailedText[] = "导入文件出错，请检查文件是否存在，内部格式是否正确！";

// How a list file is read. Detect picks one of the other two by the file's bytes.
enum class ImportSourceEncoding { Cp936, Utf8, Detect };

struct ImportOutcome {
    bool ok = false;
    std::size_t records = 0;
    // The encoding the file was read in: code page 936 or UTF-8, never Detect.
    ImportSourceEncoding read = ImportSourceEncoding::Cp936;

    // Why nothing was imported.
    enum class Failure {
        None,
        ListUnreadable,  // the list is missing, no regular file, or unreadable
        NotInEncoding,   // line holds bytes that are no text in the encoding read
        CutShort,        // the record starting on line has a question and no answer
        BankUnwritable,  // bankReason tells why
    };
    Failure failure = Failure::None;
    std::size_t line = 0;  // of the list, from 1
    std::string bankReason;
};

// UTF-8 for a list that starts with a UTF-8 byte-order mark, or whose bytes are all well-formed
// UTF-8 and not all ASCII (such text is almost never code page 936); code page 936 otherwise.
ImportSourceEncoding DetectImportEncoding(std::string_view bytes);

// The success message, with a second line saying which encoding the list was read in.
std::string ImportSucceededMessage(ImportSourceEncoding read);

// The failure message the import dialog shows.
std::string ImportFailedMessage(const ImportOutcome& outcome);

// Reads every record of importPath and appends them to bankPath, in code page 936 whatever the
// list was read in. A UTF-8 byte-order mark is no part of the first question. Nothing is
// appended when the import file cannot be read whole (missing, unreadable, or a record cut
// short), or when one of its lines is not text in the encoding read: invalid UTF-8, or for code
// page 936 bytes the code page has no character for, or a line that is UTF-8 (well-formed and
// not all ASCII, as DetectImportEncoding judges a whole file) amid code page 936 ones.
ImportOutcome ImportQuestions(const std::string& importPath, const std::string& bankPath,
                              ImportSourceEncoding encoding = ImportSourceEncoding::Cp936);

}  // namespace vorn
