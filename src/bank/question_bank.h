// The in-memory bank: questions, answers and initials in three parallel columns, rows counted
// from 1, loaded once from vorn.dat and never changed afterwards.
#pragma once

#include <string>
#include <string_view>

#include "bank/text_column.h"

namespace vorn {

inline constexpr char kBankFileName[] = "vorn.dat";
inline constexpr char kLoadingText[] = "正在载入题库文件，请稍后……";
inline constexpr char kLoadFailedText[] = "无法读取题库文件，请重新下载并安装本软件！";
inline constexpr char kOutOfMemoryText[] =
    "内存不足，无法载入题库文件。请关闭其他程序或换用较小的题库后重新启动本软件。";

class QuestionBank {
public:
    RowNumber QuestionCount() const { return questions_.RowCount(); }

    std::string_view Questions(RowNumber i) const { return questions_.Row(i); }
    std::string_view Answers(RowNumber i) const { return answers_.Row(i); }
    std::string_view Initials(RowNumber i) const { return initials_.Row(i); }

    const TextColumn& QuestionColumn() const { return questions_; }
    const TextColumn& AnswerColumn() const { return answers_; }
    const TextColumn& InitialsColumn() const { return initials_; }

    void AppendRow(std::string_view question, std::string_view answer, std::string_view initials);
    void Reserve(std::size_t bytes, std::size_t rows);

    // Lets fill append to the three columns directly; it must append one row to each per record.
    template <typename Filler>
    void Fill(Filler fill) {
        fill(questions_, answers_, initials_);
    }

private:
    TextColumn questions_;
    TextColumn answers_;
    TextColumn initials_;
};

// The status text after a successful load of count questions.
std::string LoadedText(RowNumber count);

// Fills bank from the bank file at path and sets statusText to the outcome. False (with an
// empty bank) when the file cannot be opened, or memory runs out for a huge bank. Unreadable
// records are kept as far as read.
bool LoadData(const std::string& path, QuestionBank& bank, std::string& statusText);

// Appends one record to the bank file at path. False when the file cannot be written.
bool AppendRecord(const std::string& path, std::string_view question, std::string_view answer,
                  std::string_view initials);

}  // namespace vorn
