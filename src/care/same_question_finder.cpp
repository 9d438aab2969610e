#include "care/same_question_finder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "care/same_text_key.h"

namespace vorn {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Questions seen so far, each by the first entry (a number counting rows across all banks)
// that asked it. A slot keeps 32 bits of the key's hash beside the entry, so a lookup touches
// one slot unless the question really is there (or a rare hash collision is).
class QuestionTable {
public:
    explicit QuestionTable(std::size_t entries) {
        std::size_t size = 16;
        while (size < 2 * entries) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }

    // The first entry whose question sameAs accepts, or kNone after storing entry as the first
    // with this question.
    template <typename SameAs>
    std::uint32_t FindOrInsert(std::uint64_t hash, std::uint32_t entry, SameAs sameAs) {
        const auto check = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & mask_) {
            Slot& s = slots_[slot];
            if (s.entry == kNone) {
                s = {entry, check};
                return kNone;
            }
            if (s.check == check && sameAs(s.entry)) return s.entry;
        }
    }

    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[SlotOf(hash)]); }

private:
    std::size_t SlotOf(std::uint64_t hash) const {
        return (hash * 0x9E3779B97F4A7C15ull >> 24) & mask_;
    }

    struct Slot {
        std::uint32_t entry = kNone;
        std::uint32_t check = 0;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

std::vector<std::vector<SameQuestion>> FindSameQuestions(
    const std::vector<const QuestionBank*>& banks) {
    std::vector<std::vector<SameQuestion>> result(banks.size());
    std::vector<std::uint32_t> firstEntry;  // of each bank
    std::uint32_t entries = 0;
    for (std::size_t b = 0; b < banks.size(); ++b) {
        result[b].resize(banks[b]->QuestionCount());
        firstEntry.push_back(entries);
        entries += banks[b]->QuestionCount();
    }
    const auto where = [&firstEntry](std::uint32_t entry) {
        const auto bank = static_cast<std::uint32_t>(
            std::upper_bound(firstEntry.begin(), firstEntry.end(), entry) - firstEntry.begin() - 1);
        return BankRow{bank, static_cast<RowNumber>(entry - firstEntry[bank] + 1)};
    };
    const auto question = [&](std::uint32_t entry) {
        const BankRow at = where(entry);
        return banks[at.bank]->Questions(at.row);
    };
    const auto answer = [&](std::uint32_t entry) {
        const BankRow at = where(entry);
        return banks[at.bank]->Answers(at.row);
    };

    QuestionTable questions(entries);
    // For the first entry of each answer to a question: the entry of the next answer found for
    // it, so the answers of a question form a chain from its first entry.
    std::vector<std::uint32_t> nextAnswer(entries, kNone);
    // Making the keys is most of the work: the two halves of the rows are hashed at once, then
    // the table is filled in row order.
    std::vector<std::uint64_t> hashes(entries);
    const auto hashKeys = [&](std::uint32_t from, std::uint32_t to) {
        std::string buffer;
        for (std::uint32_t entry = from; entry < to; ++entry) {
            hashes[entry] = std::hash<std::string_view>{}(MakeSameTextKey(question(entry), buffer));
        }
    };
    std::thread helper(hashKeys, entries / 2, entries);
    hashKeys(0, entries / 2);
    helper.join();

    std::string keyBuffer, otherBuffer, answerBuffer;
    const auto sameText = [&otherBuffer](std::string_view text, std::string_view textKey) {
        return MakeSameTextKey(text, otherBuffer) == textKey;
    };
    // The table lookups miss the cache; the slots of the next rows are fetched a few rows ahead,
    // so the misses overlap.
    constexpr std::uint32_t kAhead = 16;
    for (std::uint32_t entry = 0; entry < std::min(kAhead, entries); ++entry) {
        questions.Prefetch(hashes[entry]);
    }
    for (std::uint32_t entry = 0; entry < entries; ++entry) {
        if (entry + kAhead < entries) questions.Prefetch(hashes[entry + kAhead]);
        const std::uint32_t first =
            questions.FindOrInsert(hashes[entry], entry, [&](std::uint32_t other) {
                return sameText(question(other), MakeSameTextKey(question(entry), keyBuffer));
            });
        if (first == kNone) continue;
        const BankRow at = where(entry);
        SameQuestion& found = result[at.bank][at.row - 1];
        found = {SameQuestion::Kind::Conflict, where(first)};
        const std::string_view answerKey =
            MakeSameTextKey(banks[at.bank]->Answers(at.row), answerBuffer);
        std::uint32_t last = first;
        for (std::uint32_t a = first; a != kNone; last = a, a = nextAnswer[a]) {
            if (sameText(answer(a), answerKey)) {
                found = {SameQuestion::Kind::Duplicate, where(a)};
                break;
            }
        }
        if (found.kind == SameQuestion::Kind::Conflict) nextAnswer[last] = entry;
    }
    return result;
}

}  // namespace vorn
