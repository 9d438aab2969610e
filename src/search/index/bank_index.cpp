/*
 * Holds the folded question and initials columns and the readings, and builds the pair index and
 * the rarity lazily. The first call of BuildReadingAids, ReadyPairs or Rarity starts both on
 * threads of their own. ReadyPairs then polls without blocking, while Rarity blocks until its
 * table is built.
 */
#include "search/index/bank_index.h"

#include <chrono>
#include <new>
#include <utility>

namespace vorn {

BankIndex::BankIndex(const QuestionBank& bank)
    : questions_(bank.QuestionColumn()), initials_(bank.InitialsColumn()), readings_(questions_) {}

BankIndex::BankIndex(FoldedColumn questions, FoldedColumn initials, ReadingsColumn readings)
    : questions_(std::move(questions)),
      initials_(std::move(initials)),
      readings_(std::move(readings)) {}

// Both tasks capture this and read questions_, so the columns must not be destroyed while either
// task is still running.
BankIndex::~BankIndex() {
    if (pairs_.valid()) pairs_.wait();
    if (rarity_.valid()) rarity_.wait();
}

void BankIndex::BuildReadingAids() const {
    std::call_once(readingAidsStarted_, [this] {
        pairs_ = std::async(std::launch::async, [this] {
            return std::unique_ptr<const CharacterPairIndex>(
                std::make_unique<CharacterPairIndex>(questions_));
        });
        rarity_ = std::async(std::launch::async, [this] {
            return std::unique_ptr<const CharacterRarity>(
                std::make_unique<CharacterRarity>(questions_));
        });
    });
}

const CharacterPairIndex* BankIndex::ReadyPairs() const {
    BuildReadingAids();
    if (pairs_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    try {
        // A bad_alloc thrown while building is stored in the future and rethrown by get(). The
        // returned pointer stays owned by pairs_.
        return pairs_.get().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const CharacterRarity& BankIndex::Rarity() const {
    BuildReadingAids();
    return *rarity_.get();
}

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
