#include "search/bank_index.h"

namespace vorn {

BankIndex::BankIndex(const QuestionBank& bank)
    : questions_(bank.QuestionColumn()), initials_(bank.InitialsColumn()), readings_(questions_) {}

}  // namespace vorn
