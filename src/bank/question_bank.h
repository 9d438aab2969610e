// The in-memory bank: questions, answers and initials in three parallel columns, rows counted
// from 1, loaded once from vorn.dat and never changed afterwards.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bank/record_file.h"
#include "bank/text_column.h"
#include "platform/huge_array.h"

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
    // Appends the rows of rest, giving its memory back column by column.
    void AppendRows(QuestionBank rest);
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

// How one loaded record was written: for each of its three fields, whether it was read at all
// (the file may end first), quoted, closed by a quote, followed by bytes the reader dropped, and
// what ended it. Packed small: a bank of a million records keeps one per row.
struct RecordLayout {
    struct Field {
        bool read : 1;
        bool quoted : 1;
        bool closed : 1;
        bool dropped : 1;
        RecordReader::FieldEnd end;
    };
    std::size_t begin = 0;  // the record's first byte in the file
    std::array<Field, 3> fields{};
};

// A bank file loaded exactly as LoadData loads it, with its bytes and the layout of every row
// (layouts[i - 1] belongs to row i), for the tools that check and merge banks.
struct LoadedBankFile {
    HugeArray<char> bytes;
    QuestionBank bank;
    std::vector<RecordLayout> layouts;

    // The bytes of row i's record, up to the next record (or the end of the file).
    std::string_view Record(RowNumber i) const {
        const std::size_t end = i < layouts.size() ? layouts[i].begin : bytes.size();
        return {bytes.data() + layouts[i - 1].begin, end - layouts[i - 1].begin};
    }
};

// False when the file cannot be opened, as for LoadData.
bool LoadBankFile(const std::string& path, LoadedBankFile& file);

// What a record that ran into the end of its file needs so that records written after it read
// as they would on a line of their own: its open quote closed, its missing fields as empty ones,
// and a line end. Empty for a record whose line ended, or whose third field ended in a comma.
std::string CompletingTail(const RecordLayout& layout);

// Why path can be no bank file ("is a folder, not a bank file"), or empty when it is a regular
// file or no file at all.
std::string NotABankFileReason(const std::string& path);

// Appends records (code page 936 bytes, each ending in CR LF) to the bank file at path, created
// when missing, under the lock every writer of a bank takes. A last record that ran into the end
// of the file is first completed (CompletingTail), and a last line ending in a comma after the
// third field gets its line end in place of the comma, so that the rows already there read as
// before and the first record appended stays whole. Empty on success, otherwise why nothing
// was written: the system's reason, or that another program changed the bank meanwhile.
std::string AppendToBank(const std::string& path, std::string_view records);

// Appends one record to the bank file at path. False when the file cannot be written.
bool AppendRecord(const std::string& path, std::string_view question, std::string_view answer,
                  std::string_view initials);

}  // namespace vorn
