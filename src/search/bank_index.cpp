/*
 * Folds a bank's question and initials columns for search; if memory runs out, the bank is emptied
 * and the empty bank is indexed instead.
 */
#include "search/bank_index.h"

#include <new>

namespace vorn {

BankIndex::BankIndex(const QuestionBank& bank)
    : questions_(bank.QuestionColumn()), initials_(bank.InitialsColumn()), readings_(questions_) {}

std::unique_ptr<BankIndex> BuildBankIndex(QuestionBank& bank, std::string& statusText) {
    try {
        return std::make_unique<BankIndex>(bank);
    } catch (const std::bad_alloc&) {
        bank = QuestionBank();
        statusText = kOutOfMemoryText;
        return std::make_unique<BankIndex>(bank);
    }
}

}  // namespace vorn
