// What the searches read: the question and initials columns of a bank, folded once when the
// bank loads, and the questions' readings. Answers are never searched, so they are not folded.
#pragma once

#include <memory>
#include <string>

#include "bank/question_bank.h"
#include "search/index/folded_column.h"
#include "search/index/readings_column.h"

namespace vorn {

class BankIndex {
public:
    explicit BankIndex(const QuestionBank& bank);
    // The index of columns already built, as LoadIndexedBank builds them while loading.
    BankIndex(FoldedColumn questions, FoldedColumn initials, ReadingsColumn readings);

    const FoldedColumn& Questions() const { return questions_; }
    const FoldedColumn& Initials() const { return initials_; }
    const ReadingsColumn& Readings() const { return readings_; }

    // The column a search in the given mode looks at.
    const FoldedColumn& SearchedColumn(bool pinyinMode) const {
        return pinyinMode ? initials_ : questions_;
    }

private:
    FoldedColumn questions_;
    FoldedColumn initials_;
    ReadingsColumn readings_;
};

// The index of the bank as it is loaded. When memory runs out while folding a huge bank, the
// bank is emptied and statusText says so, and the index is that of the empty bank.
std::unique_ptr<BankIndex> BuildBankIndex(QuestionBank& bank, std::string& statusText);

}  // namespace vorn
