#include "care/same_question_finder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "care/same_text_key.h"
#include "search/queries/side_by_side.h"

namespace vorn {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Texts seen so far, each by the first entry (a number counting rows across all banks) that
// wrote it. A slot keeps 32 bits of the key's hash beside the entry, so a lookup touches one
// slot unless the text really is there (or a rare hash collision is).
class FirstEntryTable {
public:
    explicit FirstEntryTable(std::size_t entries) {
        std::size_t size = 16;
        while (size < 2 * entries) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }

    // The first entry whose text sameAs accepts, or kNone after storing entry as the first
    // with this text.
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

std::uint64_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

// An answer's hash moved by the first entry of its question, so that one answer to two
// questions goes to two places in the table of answers.
std::uint64_t AnswerToQuestionHash(std::uint64_t answerHash, std::uint32_t questionEntry) {
    return answerHash ^ (std::uint64_t{questionEntry} * 0xC2B2AE3D27D4EB4Full);
}

}  // namespace

std::vector<std::vector<SameQuestion>> FindSameQuestions(
    const std::vector<const QuestionBank*>& banks) {
    std::vector<std::vector<SameQuestion>> result(banks.size());
    std::vector<std::uint32_t> firstEntry;  // of each bank
    std::uint32_t entries = 0;
    std::size_t questionBytes = 0;
    for (std::size_t b = 0; b < banks.size(); ++b) {
        result[b].resize(banks[b]->QuestionCount());
        firstEntry.push_back(entries);
        entries += banks[b]->QuestionCount();
        questionBytes += banks[b]->QuestionColumn().Bytes().size();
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

    FirstEntryTable questions(entries);
    // The answers given to questions asked more than once, each by its first entry, keyed by
    // the answer and the question's first entry: a row is looked up once, however many other
    // answers its question has.
    FirstEntryTable answers(entries);
    std::vector<std::uint32_t> questionOf(entries, kNone);  // first entry, for the answers kept
    // Making the keys is most of the work: the two halves of the rows are hashed at once, then
    // the table is filled in row order.
    std::vector<std::uint64_t> hashes(entries);
    const auto hashKeys = [&](std::uint32_t from, std::uint32_t to) {
        std::string buffer;
        for (std::uint32_t entry = from; entry < to; ++entry) {
            hashes[entry] = HashOf(MakeSameTextKey(question(entry), buffer));
        }
    };
    SideBySide(
        questionBytes, [&] { hashKeys(0, entries / 2); }, [&] { hashKeys(entries / 2, entries); });

    std::string keyBuffer, otherBuffer;
    const auto sameText = [&otherBuffer](std::string_view text, std::string_view textKey) {
        return MakeSameTextKey(text, otherBuffer) == textKey;
    };
    // Enters the answer of entry to the question first asked by questionEntry; gives the first
    // entry with the same answer to it, or kNone when the answer is new.
    const auto findOrAddAnswer = [&](std::uint32_t entry, std::uint32_t questionEntry) {
        const std::string_view key = MakeSameTextKey(answer(entry), keyBuffer);
        const std::uint64_t hash = AnswerToQuestionHash(HashOf(key), questionEntry);
        const std::uint32_t same = answers.FindOrInsert(hash, entry, [&](std::uint32_t other) {
            return questionOf[other] == questionEntry && sameText(answer(other), key);
        });
        if (same == kNone) questionOf[entry] = questionEntry;
        return same;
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
        // The first answer to a question is entered when the question comes again.
        if (questionOf[first] == kNone) findOrAddAnswer(first, first);
        const std::uint32_t sameAnswer = findOrAddAnswer(entry, first);
        const BankRow at = where(entry);
        result[at.bank][at.row - 1] =
            sameAnswer == kNone ? SameQuestion{SameQuestion::Kind::Conflict, where(first)}
                                : SameQuestion{SameQuestion::Kind::Duplicate, where(sameAnswer)};
    }
    return result;
}

}  // namespace vorn
