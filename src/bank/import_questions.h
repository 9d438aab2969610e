// Importing a question list: a record file of question-answer pairs appended to the bank with
// the initials of each question. All records arrive in one write, or none do.
#pragma once

#include <cstddef>
#include <string>

namespace vorn {

inline constexpr char kImportSucceededText[] = "导入完成，新题库将在重新启动本程序后使用。";
inline constexpr char kImportFailedText[] =
    "导入文件出错，请检查文件是否存在，内部格式是否正确！";

enum class ImportSourceEncoding { Cp936, Utf8 };

struct ImportOutcome {
    bool ok = false;
    std::size_t records = 0;
};

// Reads every record of importPath and appends them to bankPath. Nothing is appended when the
// import file cannot be read whole (missing, unreadable, or a record cut short).
ImportOutcome ImportQuestions(const std::string& importPath, const std::string& bankPath,
                              ImportSourceEncoding encoding = ImportSourceEncoding::Cp936);

}  // namespace vorn
