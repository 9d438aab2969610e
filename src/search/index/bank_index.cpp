#include "search/index/bank_index.h"

#include <new>
#include <utility>

namespace vorn {

BankIndex::BankIndex(const QuestionBank& bank)
    : questions_(bank.QuestionColumn()), initials_(bank.InitialsColumn()), readings_(questions_) {}

BankIndex::BankIndex(FoldedColumn questions, FoldedColumn initials, ReadingsColumn readings)
    : questions_(std::move(questions)),
      initials_(std::move(initials)),
      readings_(std::move(readings)) {}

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
