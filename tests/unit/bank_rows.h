// A loaded bank's rows as plain values, for comparing whole banks in tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bank/question_bank.h"

namespace vorn::testing {

// One question, its answer and its initials, held as owned strings so two banks can be compared
// row by row.
struct Row {
    std::string question, answer, initials;
    bool operator==(const Row& o) const {
        return question == o.question && answer == o.answer && initials == o.initials;
    }
};

// Prints a row in brackets with its fields split by bars, so a failed comparison shows the rows.
inline std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "[" << row.question << "|" << row.answer << "|" << row.initials << "]";
}

inline std::vector<Row> Rows(const QuestionBank& bank) {
    std::vector<Row> rows;
    // Rows are numbered from 1 through QuestionCount inclusive; an empty bank gives an empty
    // vector.
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        rows.push_back({std::string(bank.Questions(i)), std::string(bank.Answers(i)),
                        std::string(bank.Initials(i))});
    }
    return rows;
}

}  // namespace vorn::testing
