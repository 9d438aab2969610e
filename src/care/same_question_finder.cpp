#include "care/same_question_finder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "care/same_text_key.h"

namespace vorn {
namespace {

std::uint64_t HashKey(const std::string& key) { return std::hash<std::string_view>{}(key); }

// An open-addressing set of entries (numbers from 0) found by a 64-bit hash; the caller decides
// whether an entry with an equal hash really is equal.
class EntryTable {
public:
    explicit EntryTable(std::size_t entries) {
        std::size_t size = 16;
        while (size < 2 * entries) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
    }

    // The first stored entry with this hash that equal(entry) accepts, or -1 after storing
    // entry in the free slot found.
    template <typename Equal>
    std::int64_t FindOrInsert(std::uint64_t hash, const std::vector<std::uint64_t>& hashes,
                              std::uint32_t entry, Equal equal) {
        std::size_t slot = (hash * 0x9E3779B97F4A7C15ull >> 20) & mask_;
        while (slots_[slot] != 0) {
            const std::uint32_t stored = slots_[slot] - 1;
            if (hashes[stored] == hash && equal(stored)) return stored;
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = entry + 1;
        return -1;
    }

private:
    std::vector<std::uint32_t> slots_;  // entry + 1; 0 is free
    std::size_t mask_ = 0;
};

}  // namespace

std::vector<std::vector<SameQuestion>> FindSameQuestions(
    const std::vector<const QuestionBank*>& banks) {
    std::vector<std::vector<SameQuestion>> result(banks.size());
    std::vector<BankRow> rows;  // entry -> where it is
    for (std::size_t b = 0; b < banks.size(); ++b) {
        result[b].resize(banks[b]->QuestionCount());
        for (RowNumber i = 1; i <= banks[b]->QuestionCount(); ++i) rows.push_back({b, i});
    }
    std::vector<std::uint64_t> questionHashes(rows.size());
    std::vector<std::uint64_t> pairHashes(rows.size());
    EntryTable questions(rows.size());
    EntryTable pairs(rows.size());

    std::string questionKey, answerKey, otherKey;
    const auto question = [&](std::uint32_t e) {
        return banks[rows[e].bank]->Questions(rows[e].row);
    };
    const auto answer = [&](std::uint32_t e) { return banks[rows[e].bank]->Answers(rows[e].row); };
    const auto sameKey = [&otherKey](std::string_view text, const std::string& key) {
        MakeSameTextKey(text, otherKey);
        return otherKey == key;
    };
    for (std::uint32_t e = 0; e < rows.size(); ++e) {
        MakeSameTextKey(question(e), questionKey);
        MakeSameTextKey(answer(e), answerKey);
        const std::uint64_t questionHash = HashKey(questionKey);
        questionHashes[e] = questionHash;
        pairHashes[e] = questionHash ^ (HashKey(answerKey) * 0xC2B2AE3D27D4EB4Full + 1);

        SameQuestion& found = result[rows[e].bank][rows[e].row - 1];
        const std::int64_t duplicate =
            pairs.FindOrInsert(pairHashes[e], pairHashes, e, [&](std::uint32_t other) {
                return sameKey(question(other), questionKey) && sameKey(answer(other), answerKey);
            });
        if (duplicate >= 0) {
            found = {SameQuestion::Kind::Duplicate, rows[static_cast<std::size_t>(duplicate)]};
            continue;
        }
        const std::int64_t first = questions.FindOrInsert(
            questionHash, questionHashes, e,
            [&](std::uint32_t other) { return sameKey(question(other), questionKey); });
        if (first >= 0)
            found = {SameQuestion::Kind::Conflict, rows[static_cast<std::size_t>(first)]};
    }
    return result;
}

}  // namespace vorn
