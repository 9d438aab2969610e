// The index of character pairs against a plain reference built the obvious way, on generated
// questions whose pairs range from one in every row to one in a single row, with letters and
// digits of every width of UTF-8; and what it holds against what plain lists would.
#include "search/index/character_pair_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "reference_unicode.h"
#include "search/index/bank_index.h"

namespace vorn {
namespace {

using CharacterPair = std::pair<char32_t, char32_t>;
using PairRows = std::map<CharacterPair, std::vector<RowNumber>>;

std::string Utf8(char32_t c) {
    std::string text;
    reference::AppendUtf8(text, c);
    return text;
}

// Every row of every pair of neighbouring letters or digits, one row at a time.
PairRows ReferencePairs(const FoldedColumn& questions) {
    PairRows pairs;
    for (RowNumber row = 1; row <= questions.RowCount(); ++row) {
        const std::string_view text = questions.Row(row);
        std::vector<char32_t> characters;
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = reference::NextCharacter(text, i);
            characters.push_back(reference::IsLetterOrDigit(c) ? c : 0);
        }
        std::set<CharacterPair> inRow;
        for (std::size_t i = 1; i < characters.size(); ++i) {
            if (characters[i - 1] != 0 && characters[i] != 0) {
                inRow.insert({characters[i - 1], characters[i]});
            }
        }
        for (const CharacterPair& pair : inRow) pairs[pair].push_back(row);
    }
    return pairs;
}

// Questions of a few common characters and many rare ones: Latin letters and digits (one byte),
// Greek (two), Chinese (three), Chinese of the supplementary planes (four), and punctuation and
// spaces that part pairs.
QuestionBank GeneratedBank(int rows, unsigned seed) {
    const std::vector<char32_t> common = {U'a', U'7', U'的', U'是', U'国', U'β', U'，', U' '};
    std::mt19937 random(seed);
    QuestionBank bank;
    for (int row = 0; row < rows; ++row) {
        std::string question;
        const std::size_t length = random() % 25;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned kind = random() % 10;
            char32_t c = common[random() % common.size()];
            if (kind == 0) c = 0x20000 + random() % 3000;
            if (kind >= 1 && kind <= 3) c = 0x4E00 + random() % 20000;
            question += Utf8(c);
        }
        bank.AppendRow(question, "答", "");
    }
    return bank;
}

class CharacterPairIndexTest : public testing::TestWithParam<int> {};

TEST_P(CharacterPairIndexTest, FindsEveryPairsRowsAsTheReferenceDoes) {
    QuestionBank bank = GeneratedBank(GetParam(), 23);
    std::string status;
    const auto index = BuildBankIndex(bank, status);
    const PairRows reference = ReferencePairs(index->Questions());
    const CharacterPairIndex pairs(index->Questions());

    std::vector<RowNumber> found = {99};  // emptied first
    for (const auto& [pair, rows] : reference) {
        pairs.FindRows(pair.first, pair.second, found);
        ASSERT_EQ(found, rows) << static_cast<std::uint32_t>(pair.first) << " "
                               << static_cast<std::uint32_t>(pair.second);
    }
    // Pairs next to those held, and beyond either end of every key, are held by no row.
    std::vector<CharacterPair> absent = {{0, 0}, {0x10FFFF, 0x10FFFF}, {U'a', 0}, {0, U'a'}};
    for (const auto& [pair, rows] : reference) {
        absent.push_back({pair.first, pair.second + 1});
        absent.push_back({pair.first, pair.second - 1});
        absent.push_back({pair.first + 1, pair.second});
    }
    for (const CharacterPair& pair : absent) {
        if (reference.count(pair) != 0) continue;
        found = {99};
        pairs.FindRows(pair.first, pair.second, found);
        ASSERT_TRUE(found.empty()) << static_cast<std::uint32_t>(pair.first) << " "
                                   << static_cast<std::uint32_t>(pair.second);
    }
}

// No questions, a handful, and enough for rows far apart in the rare pairs' lists.
INSTANTIATE_TEST_SUITE_P(Banks, CharacterPairIndexTest, testing::Values(0, 1, 40, 30000));

// Plain lists would take four bytes a row and sixteen a pair (its key and where its rows start);
// the index holds less than half of that.
TEST(CharacterPairIndexMemory, HoldsLessThanHalfOfPlainLists) {
    QuestionBank bank = GeneratedBank(30000, 24);
    std::string status;
    const auto index = BuildBankIndex(bank, status);
    const PairRows reference = ReferencePairs(index->Questions());
    std::size_t rows = 0;
    for (const auto& [pair, pairRows] : reference) rows += pairRows.size();
    const std::size_t plain = rows * sizeof(RowNumber) + reference.size() * 16;
    const CharacterPairIndex pairs(index->Questions());
    EXPECT_LT(pairs.MemoryBytes(), plain / 2)
        << rows << " rows of " << reference.size() << " pairs";
}

// The bank index builds its pairs and rarity once, on first request from any thread, and every
// thread is handed the same ones, holding what a fresh build holds.
TEST(BankIndexReadingAids, BuiltOnceForEveryThread) {
    QuestionBank bank = GeneratedBank(30000, 25);
    std::string status;
    const auto index = BuildBankIndex(bank, status);
    constexpr int kThreads = 4;
    std::vector<const CharacterPairIndex*> pairsSeen(kThreads, nullptr);
    std::vector<const CharacterRarity*> raritySeen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            raritySeen[i] = &index->Rarity();
            while ((pairsSeen[i] = index->ReadyPairs()) == nullptr) std::this_thread::yield();
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 1; i < kThreads; ++i) {
        EXPECT_EQ(pairsSeen[i], pairsSeen[0]);
        EXPECT_EQ(raritySeen[i], raritySeen[0]);
    }
    EXPECT_EQ(index->ReadyPairs(), pairsSeen[0]);

    const PairRows reference = ReferencePairs(index->Questions());
    const CharacterRarity rarity(index->Questions());
    std::vector<RowNumber> found;
    for (const auto& [pair, rows] : reference) {
        pairsSeen[0]->FindRows(pair.first, pair.second, found);
        ASSERT_EQ(found, rows);
        ASSERT_EQ(raritySeen[0]->Weight(pair.first), rarity.Weight(pair.first));
    }
}

}  // namespace
}  // namespace vorn
