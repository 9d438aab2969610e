// What the searches read: the question and initials columns of a bank, folded once when the
// bank loads, and the questions' readings. Answers are never searched, so they are not folded.
// Matching text read off the screen also needs the questions' character pairs and the rarity of
// their characters; only screen reading does, so they are built when first asked for.
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "bank/question_bank.h"
#include "search/index/character_pair_index.h"
#include "search/index/character_rarity.h"
#include "search/index/folded_column.h"
#include "search/index/readings_column.h"

namespace vorn {

class BankIndex {
public:
    explicit BankIndex(const QuestionBank& bank);
    // The index of columns already built, as LoadIndexedBank builds them while loading.
    BankIndex(FoldedColumn questions, FoldedColumn initials, ReadingsColumn readings);
    // Waits for the pairs and the rarity being built, which read the question column.
    ~BankIndex();
    BankIndex(const BankIndex&) = delete;
    BankIndex& operator=(const BankIndex&) = delete;

    const FoldedColumn& Questions() const { return questions_; }
    const FoldedColumn& Initials() const { return initials_; }
    const ReadingsColumn& Readings() const { return readings_; }

    // The column a search in the given mode looks at.
    const FoldedColumn& SearchedColumn(bool pinyinMode) const {
        return pinyinMode ? initials_ : questions_;
    }

    // The pair index and the rarity of the question column, each built once on a thread of its
    // own from the first call of any of these three on; safe from any thread.
    void BuildReadingAids() const;
    // The pair index once it is built; until then, or if memory ran out for it, none (the
    // matcher then scans the column and finds the same questions more slowly).
    const CharacterPairIndex* ReadyPairs() const;
    // The rarity, waited for while it is built: a fraction of the pairs' time.
    const CharacterRarity& Rarity() const;

private:
    FoldedColumn questions_;
    FoldedColumn initials_;
    ReadingsColumn readings_;

    mutable std::once_flag readingAidsStarted_;
    mutable std::shared_future<std::unique_ptr<const CharacterPairIndex>> pairs_;
    mutable std::shared_future<std::unique_ptr<const CharacterRarity>> rarity_;
};

// The index of the bank as it is loaded. When memory runs out while folding a huge bank, the
// bank is emptied and statusText says so, and the index is that of the empty bank.
std::unique_ptr<BankIndex> BuildBankIndex(QuestionBank& bank, std::string& statusText);

}  // namespace vorn
