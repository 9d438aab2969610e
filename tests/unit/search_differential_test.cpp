// The fast searches against the literal reference: random banks, random typing, every list
// and the remembered query compared after every change of the query box.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "initials/reading_initials.h"
#include "reference_search.h"
#include "reference_unicode.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"
#include "search/queries/side_by_side.h"

namespace vorn {
namespace {

// Characters that fold onto each other (case, full width, the Kelvin sign, long s, a Deseret
// pair outside the BMP) and a few Chinese ones; each bank draws a few so that matches happen.
const std::vector<std::string> kQuestionChars = {
    "中", "国", "的", "a",      "A", "ａ", "Ａ",     "b",          "B",          "Ｂ", "1",
    "１", "k",  "K",  "\u212A", "s", "S",  "\u017F", "\U00010400", "\U00010428", " ",
};
const std::vector<std::string> kInitialsChars = {"a", "A", "ａ", "b", "B", "1", "z", " "};

// For initials that follow every reading: polyphones, characters the stored initials miss or
// misread, one whose set of initials is too rare for a byte of its own (哈), and letters and
// digits in both widths; typed, the letters those characters read with.
const std::vector<std::string> kReadingQuestionChars = {
    "长", "行", "重", "选", "迅", "吖", "哈", "乐", "的", "C", "ｚ", "1", "，", " ", "X",
};
const std::vector<std::string> kReadingInitialsChars = {"c", "Z", "h", "x", "k", "y",
                                                        "l", "d", "a", "1", " ", "，"};

struct Pools {
    const std::vector<std::string>& question;
    const std::vector<std::string>& initials;
    bool allReadings;
};
const Pools kStoredPools = {kQuestionChars, kInitialsChars, false};
const Pools kReadingPools = {kReadingQuestionChars, kReadingInitialsChars, true};

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
    }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

    std::vector<std::string> Alphabet(const std::vector<std::string>& pool, std::size_t size) {
        std::vector<std::string> alphabet;
        for (std::size_t i = 0; i < size; ++i) alphabet.push_back(Pick(pool));
        return alphabet;
    }

    std::string Text(const std::vector<std::string>& alphabet, std::size_t maxChars) {
        std::string text;
        const std::size_t chars = Below(maxChars + 1);
        for (std::size_t i = 0; i < chars; ++i) text += Pick(alphabet);
        return text;
    }

private:
    std::mt19937 engine_;
};

std::string DropLastChar(std::string text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
    return text;
}

std::string FirstChars(std::string_view text, std::size_t chars) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == chars) break;
    }
    return std::string(text.substr(0, end));
}

// A query a player might type for a question: one initial of one reading per character.
std::string RandomReading(Random& random, std::string_view question) {
    std::string letters;
    for (std::size_t i = 0; i < question.size();) {
        const char32_t c = reference::NextCharacter(question, i);
        const std::string_view initials = ReadingInitials(c);
        if (!initials.empty()) letters.push_back(initials[random.Below(initials.size())]);
        if (c < 0x80 && std::isalnum(static_cast<int>(c))) letters.push_back(static_cast<char>(c));
    }
    return letters;
}

std::string Describe(const std::vector<RowNumber>& rows) {
    std::ostringstream out;
    for (const RowNumber row : rows) out << row << ' ';
    return out.str();
}

// Compares everything a search may change; returns false (after reporting) on a difference.
bool SameState(const SearchState& fast, const SearchState& reference, const std::string& trail) {
    EXPECT_EQ(fast.lists.List1, reference.lists.List1)
        << trail << "\nList1 fast " << Describe(fast.lists.List1);
    EXPECT_EQ(fast.lists.List2, reference.lists.List2) << trail;
    EXPECT_EQ(fast.lists.List3, reference.lists.List3) << trail;
    EXPECT_EQ(fast.LastQueryLen, reference.LastQueryLen) << trail;
    EXPECT_EQ(fast.Query, reference.Query) << trail;
    return fast.lists.List1 == reference.lists.List1 && fast.lists.List2 == reference.lists.List2 &&
           fast.lists.List3 == reference.lists.List3 &&
           fast.LastQueryLen == reference.LastQueryLen && fast.Query == reference.Query;
}

QuestionBank RandomBank(Random& random, std::size_t rows, const Pools& pools) {
    const auto questionChars = random.Alphabet(pools.question, 2 + random.Below(4));
    const auto initialsChars = random.Alphabet(pools.initials, 2 + random.Below(3));
    QuestionBank bank;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string question = random.Chance(10) ? "" : random.Text(questionChars, 10);
        const std::string answer = random.Chance(10) ? "" : random.Text(questionChars, 3);
        const std::string initials = random.Chance(10) ? "" : random.Text(initialsChars, 12);
        bank.AppendRow(question, answer, initials);
    }
    return bank;
}

// Plays one session of typing against both implementations, checking after each step.
bool PlaySession(Random& random, const QuestionBank& bank, int steps, const Pools& pools) {
    const BankIndex index(bank);
    std::vector<std::string> typed;
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        typed.push_back(FirstChars(bank.Questions(i), 2 + random.Below(6)));
        typed.emplace_back(bank.Initials(i));
        if (pools.allReadings) typed.push_back(RandomReading(random, bank.Questions(i)));
    }
    const auto questionChars = random.Alphabet(pools.question, 3 + random.Below(3));
    const auto initialsChars = random.Alphabet(pools.initials, 3);

    SearchState fast;
    fast.AllReadings = pools.allReadings;
    fast.settings.KeywordMinLen = static_cast<int>(random.Below(4));
    fast.settings.PinyinMinLen = random.Chance(50) ? 7 : static_cast<int>(random.Below(5));
    fast.PinyinMode = random.Chance(40);
    fast.MultipleKeywords = random.Chance(30);
    SearchState reference = fast;
    std::string trail;

    for (int step = 0; step < steps; ++step) {
        const auto& chars = fast.PinyinMode ? initialsChars : questionChars;
        std::string text = fast.queryBox;
        bool change = true;
        std::string action;
        switch (random.Below(12)) {
            case 0:
            case 1:
            case 2:
                text += random.Pick(chars);
                action = "type";
                break;
            case 3:
                text += ' ';
                action = "space";
                break;
            case 4:
            case 5:
                text = DropLastChar(text);
                action = "delete";
                break;
            case 6:
                text = random.Text(chars, 9);
                action = "replace";
                break;
            case 7:
                text = random.Pick(typed);
                action = "paste";
                break;
            case 8:
                text.clear();
                action = "clear";
                break;
            case 9:
                action = "again";
                break;
            case 10:
                // The multiple-keywords box runs nothing when ticked; the next change does.
                fast.MultipleKeywords = reference.MultipleKeywords = !fast.MultipleKeywords;
                change = false;
                action = "tick";
                break;
            default:
                // Switching mode empties the box, a change like any other.
                fast.PinyinMode = reference.PinyinMode = !fast.PinyinMode;
                text.clear();
                action = "mode";
                break;
        }
        trail += "\n" + action + (fast.PinyinMode ? " initials" : " keyword") +
                 (fast.MultipleKeywords ? " multi" : "") + " [" + text + "]";
        if (change) {
            fast.queryBox = reference.queryBox = text;
            SearchDispatch(index, fast);
            reference::SearchDispatch(bank, reference);
        }
        if (!SameState(fast, reference, trail)) return false;
    }
    return true;
}

TEST(SearchDifferential, MatchesTheReferenceOnRandomBanksAndTyping) {
    Random random(20240611);
    for (int session = 0; session < 400; ++session) {
        const QuestionBank bank = RandomBank(random, 1 + random.Below(40), kStoredPools);
        ASSERT_TRUE(PlaySession(random, bank, 30, kStoredPools)) << "session " << session;
    }
}

TEST(SearchDifferential, FollowsEveryReadingAsTheReferenceDoes) {
    Random random(20261213);
    for (int session = 0; session < 400; ++session) {
        const QuestionBank bank = RandomBank(random, 1 + random.Below(40), kReadingPools);
        ASSERT_TRUE(PlaySession(random, bank, 30, kReadingPools)) << "session " << session;
    }
}

// Banks large enough that narrowing tests few rows on display one by one and many by one scan of
// the column: typing moves between the two.
TEST(SearchDifferential, NarrowsAsTheReferenceDoesOnLargerBanks) {
    Random random(16);
    for (const Pools* pools : {&kStoredPools, &kReadingPools}) {
        for (int session = 0; session < 12; ++session) {
            const QuestionBank bank = RandomBank(random, 500 + random.Below(1500), *pools);
            ASSERT_TRUE(PlaySession(random, bank, 40, *pools)) << "session " << session;
        }
    }
}

// A bank whose two initials columns are big enough to be scanned at once, on two threads: each
// query typed as a player types a question's readings, with one keyword and with two, and
// narrowed by one more letter.
TEST(SearchDifferential, FollowsEveryReadingWhenTheColumnsAreScannedAtOnce) {
    Random random(4096);
    const QuestionBank bank = RandomBank(random, 400000, kReadingPools);
    const BankIndex index(bank);
    ASSERT_GE(index.Initials().Bytes().size() + index.Readings().Symbols().Bytes().size(),
              kSideBySideBytes);
    std::size_t found = 0;
    for (int query = 0; query < 6; ++query) {
        const auto row = static_cast<RowNumber>(1 + random.Below(bank.QuestionCount()));
        const std::string typed = RandomReading(random, bank.Questions(row));
        if (typed.size() < 3) continue;
        for (const bool multiple : {false, true}) {
            SearchState fast;
            fast.PinyinMode = true;
            fast.AllReadings = true;
            fast.MultipleKeywords = multiple;
            fast.settings.PinyinMinLen = 1;
            fast.queryBox = multiple ? typed.substr(0, 1) + " " + typed.substr(2) : typed;
            SearchState reference = fast;
            for (const std::string& more : {std::string(), typed.substr(0, 1)}) {
                fast.queryBox += more;
                reference.queryBox = fast.queryBox;
                SearchDispatch(index, fast);
                reference::SearchDispatch(bank, reference);
                ASSERT_TRUE(SameState(fast, reference, fast.queryBox));
                found += fast.lists.List1.size();
            }
        }
    }
    EXPECT_GT(found, 0U);
}

// 20,000 rows, about one in a hundred (the first and the last among them) marked "前Npc后",
// with the initials "qnpch"; the rest random text of 中, 国, n and p, with the initials "zz".
QuestionBank SparselyMarkedBank(Random& random) {
    QuestionBank bank;
    for (RowNumber i = 1; i <= 20000; ++i) {
        const bool marked = random.Chance(1) || i == 1 || i == 20000;
        bank.AppendRow(marked ? "前Npc后" : random.Text({"中", "国", "n", "p"}, 8), "",
                       marked ? "qnpch" : "zz");
    }
    return bank;
}

// Many rows on display and few of them kept, the display as a scan lists it (and known to be so,
// as after a scan) or in another order, or with an initials list that differs from it, as screen
// reading may leave them.
TEST(SearchDifferential, NarrowsManyRowsShownToFewAsTheReferenceDoes) {
    using Rows = std::vector<RowNumber>;
    Random random(2612);
    const QuestionBank bank = SparselyMarkedBank(random);
    const BankIndex index(bank);
    Rows all(bank.QuestionCount());
    for (RowNumber row = 1; row <= bank.QuestionCount(); ++row) all[row - 1] = row;
    Rows reversed(all.rbegin(), all.rend());
    Rows shifted(all.begin() + 1, all.end());
    shifted.push_back(0);
    const std::vector<ResultLists> shown = {
        {all, all, all, true},
        {all, all, all},
        {reversed, reversed, reversed},
        {all, shifted, shifted},
        {all, all, shifted},
        {all, Rows(all.begin(), all.begin() + 10), all},
    };
    for (const bool pinyin : {false, true}) {
        for (const bool allReadings : {false, true}) {
            for (const std::string query : {"npc", "前n", "qnp", "zzz", "zq"}) {
                for (const ResultLists& lists : shown) {
                    SearchState fast;
                    fast.PinyinMode = pinyin;
                    fast.AllReadings = allReadings;
                    fast.settings.KeywordMinLen = 1;
                    fast.settings.PinyinMinLen = 1;
                    fast.lists = lists;
                    fast.LastQueryLen = 1;
                    fast.queryBox = query;
                    SearchState reference = fast;
                    SearchDispatch(index, fast);
                    reference::SearchDispatch(bank, reference);
                    ASSERT_TRUE(SameState(fast, reference, query));
                }
            }
        }
    }
}

// Long runs of rows without a match between the hits: the row cursor has to gallop.
TEST(SearchDifferential, MatchesTheReferenceOnASparseLargeBank) {
    Random random(77);
    const QuestionBank bank = SparselyMarkedBank(random);
    const BankIndex index(bank);
    for (const bool pinyin : {false, true}) {
        for (const std::string query : {"npc", "ＮＰＣ", "前n", "pc后", "国", "zzz", "QNPCH"}) {
            SearchState fast;
            fast.PinyinMode = pinyin;
            fast.settings.KeywordMinLen = 1;
            fast.settings.PinyinMinLen = 3;
            fast.queryBox = query;
            SearchState reference = fast;
            SearchDispatch(index, fast);
            reference::SearchDispatch(bank, reference);
            ASSERT_TRUE(SameState(fast, reference, query));
        }
    }
}

// Keywords of two and three characters held by a twentieth of the rows or more, in every stretch
// of the column, so that scans mark whole stretches of rows at once and narrowing keeps many
// rows: each typed a character at a time and erased again, as a player does.
TEST(SearchDifferential, FindsDenseKeywordsOfSeveralCharactersAsTheReferenceDoes) {
    Random random(3301);
    // 乐 differs from 么 in its last byte only.
    const std::vector<std::string> alphabet = {"什", "么", "乐", "是", "的", "a", "Ａ"};
    QuestionBank bank;
    for (RowNumber i = 1; i <= 30000; ++i) bank.AppendRow(random.Text(alphabet, 14), "", "");
    const BankIndex index(bank);
    for (const std::string typed : {"什么是什么", "的的是", "aａa什么", "么是的", "什乐乐"}) {
        SearchState fast;
        fast.settings.KeywordMinLen = 2;
        SearchState reference = fast;
        std::vector<std::string> steps;
        for (std::size_t chars = 1; chars <= 5; ++chars) steps.push_back(FirstChars(typed, chars));
        for (std::size_t chars = 4; chars >= 1; --chars) steps.push_back(FirstChars(typed, chars));
        std::size_t pairRows = 0;  // what the first two characters found
        for (const std::string& query : steps) {
            fast.queryBox = reference.queryBox = query;
            SearchDispatch(index, fast);
            reference::SearchDispatch(bank, reference);
            ASSERT_TRUE(SameState(fast, reference, typed + " at " + query));
            if (query == steps[1]) pairRows = fast.lists.List1.size();
        }
        EXPECT_GT(pairRows, bank.QuestionCount() / 20) << typed;
    }
}

}  // namespace
}  // namespace vorn
