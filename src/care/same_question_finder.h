// Finds the rows that repeat an earlier row's question, over one bank or several taken in
// order: with the same answer (a duplicate) or with an answer not seen with it before (a
// conflict). Questions and answers are compared by MakeSameTextKey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bank/question_bank.h"

namespace vorn {

struct BankRow {
    std::uint32_t bank = 0;  // index into the banks given
    RowNumber row = 0;       // 0: none
};

struct SameQuestion {
    enum class Kind : unsigned char { First, Duplicate, Conflict };
    Kind kind = Kind::First;
    // Duplicate: the first row with this question and this answer. Conflict: the first row
    // with this question.
    BankRow earlier;
};

// result[b][i - 1] belongs to row i of banks[b].
std::vector<std::vector<SameQuestion>> FindSameQuestions(
    const std::vector<const QuestionBank*>& banks);

}  // namespace vorn
