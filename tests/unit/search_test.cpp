// The searches as the main window runs them, one change of the query box at a time: the edge
// cases of narrowing, rescanning, trailing spaces, multiple keywords and the minimum lengths.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/index/bank_index.h"
#include "search/index/text_fold.h"
#include "search/queries/incremental_search.h"
#include "search/queries/multi_keyword_search.h"
#include "search/queries/search_dispatch.h"

namespace vorn {
namespace {

struct BankRow {
    std::string question;
    std::string answer;
    std::string initials;
};

QuestionBank MakeBank(const std::vector<BankRow>& rows) {
    QuestionBank bank;
    for (const BankRow& row : rows) bank.AppendRow(row.question, row.answer, row.initials);
    return bank;
}

using Rows = std::vector<RowNumber>;

struct Lists {
    Rows list1, list2, list3;
};

Lists Same(const Rows& rows) { return {rows, rows, rows}; }

// One change of the query box (or a tick of the multiple-keywords box) and what the lists
// hold afterwards; query, when given, is the remembered Query.
struct Step {
    enum class Action { Type, TickMultiple } action;
    std::string text;
    Lists expected;
    const char* query = nullptr;
};

Step Type(std::string text, Lists expected, const char* query = nullptr) {
    return {Step::Action::Type, std::move(text), std::move(expected), query};
}

Step TickMultiple(Lists expected) { return {Step::Action::TickMultiple, "", std::move(expected)}; }

struct SequenceCase {
    const char* name;
    std::vector<BankRow> bank;
    bool pinyin;
    bool multiple;
    int minLength;  // KeywordMinLen or PinyinMinLen, whichever the mode uses
    std::vector<Step> steps;
};

void PlayCase(const SequenceCase& c) {
    SCOPED_TRACE(c.name);
    const BankIndex index(MakeBank(c.bank));
    SearchState state;
    state.PinyinMode = c.pinyin;
    state.MultipleKeywords = c.multiple;
    (c.pinyin ? state.settings.PinyinMinLen : state.settings.KeywordMinLen) = c.minLength;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " [" + step.text + "]");
        if (step.action == Step::Action::TickMultiple) {
            state.MultipleKeywords = !state.MultipleKeywords;
        } else {
            state.queryBox = step.text;
            SearchDispatch(index, state);
        }
        EXPECT_EQ(state.lists.List1, step.expected.list1);
        EXPECT_EQ(state.lists.List2, step.expected.list2);
        EXPECT_EQ(state.lists.List3, step.expected.list3);
        if (step.query != nullptr) {
            EXPECT_EQ(state.Query, step.query);
        }
    }
}

const std::vector<BankRow> kKeywordBank = {
    {"xyz abcd", "1", "xa"},
    {"abcd only", "2", "ao"},
    {"xyz only", "3", "xo"},
};

const std::vector<BankRow> kChineseBank = {
    {"中国的首都在哪里", "北京", "zgdsdznl"},
    {"首都是哪里", "不知道", "sdsnl"},
    {"中国的长城", "很长", "zgdcc"},
};

const std::vector<BankRow> kCaseBank = {
    {"NPC在哪", "", ""},
    {"ＮＰＣ任务", "", ""},
    {"找npc", "", ""},
    {"N P C", "", ""},
};

const std::vector<BankRow> kInitialsBank = {
    {"q1", "a1", "zgdsdsnl"},
    {"q2", "a2", "zgdsdsx"},
    {"q3", "a3", ""},
    {"q4", "a4", "abcdefg"},
};

const std::vector<BankRow> kMultiBank = {
    {"中国的首都是哪里", "", ""}, {"首都在中国", "", ""}, {"xxabxx", "", ""},     {"xaxbx", "", ""},
    {"x ab cd", "", ""},          {"ab cd", "", ""},      {"abcdefghij", "", ""}, {"", "", ""},
};

// Initials rows for following List3 through a multiple-keywords run.
const std::vector<BankRow> kListThreeBank = {
    {"q1", "a1", "abcdefgh"},
    {"q2", "a2", "abcdefgx"},
    {"q3", "a3", "zzzzzzzz"},
    {"q4", "a4", "zzzzzzzy"},
};

const SequenceCase kSequenceCases[] = {
    {"a longer query narrows: a matching row not on display stays out until the query shrinks",
     kKeywordBank,
     false,
     false,
     3,
     {Type("xyz", Same({1, 3})), Type("abc", Same({1})), Type("abcd", Same({1})),
      Type("abc", Same({1, 2}))}},
    {"replacing the query with other text of the same length narrows the old results",
     kChineseBank,
     false,
     false,
     3,
     {Type("中国的", Same({1, 3})), Type("首都是", Same({})),
      // Nothing on display any more: the next change scans the whole bank again.
      Type("首都是哪", Same({2}))}},
    {"deleting a character scans the whole bank again",
     kKeywordBank,
     false,
     false,
     2,
     {Type("xyz", Same({1, 3})), Type("abc", Same({1})), Type("ab", Same({1, 2}))}},
    {"the same query again narrows to the same rows",
     kKeywordBank,
     false,
     false,
     3,
     {Type("abc", Same({1, 2})), Type("abc", Same({1, 2}))}},
    {"letter case does not matter", kCaseBank, false, false, 3, {Type("npc", Same({1, 2, 3}))}},
    {"full-width letters match ASCII ones",
     kCaseBank,
     false,
     false,
     3,
     {Type("ＮＰＣ", Same({1, 2, 3})), Type("Npc", Same({1, 2, 3}))}},
    {"keyword mode searches from the third character",
     kChineseBank,
     false,
     false,
     3,
     {Type("中", Same({})), Type("中国", Same({})), Type("中国的", Same({1, 3})),
      Type("中国", Same({})), Type("", Same({}))}},
    {"a minimum of 0 lists every non-empty question for the empty box",
     kMultiBank,
     false,
     false,
     0,
     {Type("", Same({1, 2, 3, 4, 5, 6, 7}))}},
    {"initials mode searches from the seventh letter",
     kInitialsBank,
     true,
     false,
     7,
     {Type("zgdsds", Same({})), Type("zgdsdsn", Same({1}), "zgdsdsn")}},
    {"clearing the box empties the lists",
     kInitialsBank,
     true,
     false,
     7,
     {Type("zgdsdsn", Same({1})), Type("", Same({}))}},
    {"trailing spaces are stripped on a full scan only",
     kInitialsBank,
     true,
     false,
     7,
     {Type("zgdsds ", Same({1, 2}), "zgdsds"),
      // Narrowing tests the query as typed: no initials hold a space.
      Type("zgdsds  ", Same({}), "zgdsds  "),
      // The lists are empty, so this change scans again, stripped.
      Type("zgdsds   ", Same({1, 2}), "zgdsds")}},
    {"a query of spaces lists every row with initials",
     kInitialsBank,
     true,
     false,
     7,
     {Type("       ", Same({1, 2, 4}), "")}},
    {"multiple keywords must start in the order typed",
     kMultiBank,
     false,
     true,
     3,
     {Type("首都 中国", {{2}, {2}, {}}), Type("中国 首都", {{1}, {1}, {}})}},
    {"a keyword may overlap the one before it",
     kMultiBank,
     false,
     true,
     3,
     {Type("ab ab", {{3, 5, 6, 7}, {3, 5, 6, 7}, {}})}},
    {"a query ending in a space leaves the lists as they are",
     kMultiBank,
     false,
     true,
     3,
     {Type("ab cd", {{5, 6, 7}, {5, 6, 7}, {}}),
      Type("ab cd ", {{5, 6, 7}, {5, 6, 7}, {}}, "ab cd ")}},
    {"a leading space belongs to the first keyword",
     kMultiBank,
     false,
     true,
     3,
     {Type(" ab cd", {{5}, {5}, {}})}},
    {"keywords after the tenth are ignored",
     kMultiBank,
     false,
     true,
     3,
     {Type("a b c d e f g h i j z", {{7}, {7}, {}})}},
    {"ticking multiple keywords runs nothing; a multiple-keywords run leaves List3 alone, and "
     "narrowing then tests List3 row by row",
     kListThreeBank,
     true,
     false,
     7,
     {Type("abcdefg", Same({1, 2})), TickMultiple(Same({1, 2})),
      Type("zzzzzz z", {{3, 4}, {3, 4}, {1, 2}}), TickMultiple({{3, 4}, {3, 4}, {1, 2}}),
      // Row r keeps List1[r] and List2[r] when the initials of List3[r] hold the query.
      Type("abcdefgh", {{3}, {3}, {1}})}},
    {"narrowing reads a List3 shorter than List1 as empty initials",
     kListThreeBank,
     true,
     false,
     7,
     {Type("zzzzzzzy", Same({4})), TickMultiple(Same({4})), Type("abcdefg", {{1, 2}, {1, 2}, {4}}),
      TickMultiple({{1, 2}, {1, 2}, {4}}), Type("zzzzzzzy", {{1}, {1}, {4}})}},
};

TEST(SearchDispatch, SequencesOfChanges) {
    for (const SequenceCase& c : kSequenceCases) PlayCase(c);
}

TEST(IncrementalSearch, NarrowingKeepsTheOrderOnDisplay) {
    const BankIndex index(MakeBank(kKeywordBank));
    SearchState state;
    state.lists = {{2, 3, 1}, {20, 30, 10}, {200, 300, 100}};
    state.LastQueryLen = 3;
    state.queryBox = "abc";
    SearchDispatch(index, state);
    EXPECT_EQ(state.lists.List1, (Rows{2, 1}));
    EXPECT_EQ(state.lists.List2, (Rows{20, 10}));
    EXPECT_EQ(state.lists.List3, (Rows{200, 100}));
    EXPECT_EQ(state.LastQueryLen, 3);
}

TEST(IncrementalSearch, NarrowingReadsRowsPastAShorterList2AsEmpty) {
    const BankIndex index(MakeBank(kKeywordBank));
    SearchState state;
    state.lists = {{1, 2}, {10}, {}};
    state.LastQueryLen = 3;
    state.queryBox = "abcd";
    IncrementalSearch(index, state, Utf16Length(state.queryBox));
    EXPECT_EQ(state.lists.List1, (Rows{1, 2}));
    EXPECT_EQ(state.lists.List2, (Rows{10, 0}));
    EXPECT_EQ(state.lists.List3, (Rows{0, 0}));
    EXPECT_EQ(state.LastQueryLen, 4);
}

// Called directly, as the window never does for a box that short: only List1 is emptied.
TEST(MultiKeywordSearch, AnEmptyBoxEmptiesList1Only) {
    const BankIndex index(MakeBank(kMultiBank));
    SearchState state;
    state.lists = {{1}, {2}, {3}};
    state.Query = "before";
    MultiKeywordSearch(index, state, Utf16Length(state.queryBox));
    EXPECT_EQ(state.lists.List1, (Rows{}));
    EXPECT_EQ(state.lists.List2, (Rows{2}));
    EXPECT_EQ(state.lists.List3, (Rows{3}));
    EXPECT_EQ(state.Query, "before");
}

TEST(MultiKeywordSearch, LeavesLastQueryLenAndList3Alone) {
    const BankIndex index(MakeBank(kMultiBank));
    SearchState state;
    state.MultipleKeywords = true;
    state.LastQueryLen = 9;
    state.lists.List3 = {4, 4};
    state.queryBox = "ab cd";
    SearchDispatch(index, state);
    EXPECT_EQ(state.lists.List1, (Rows{5, 6, 7}));
    EXPECT_EQ(state.LastQueryLen, 9);
    EXPECT_EQ(state.lists.List3, (Rows{4, 4}));
}

TEST(SplitKeywords, SplitsAtSpacesAfterTheFirstCharacter) {
    const struct {
        const char* query;
        std::vector<std::string> keywords;
    } cases[] = {
        {"", {""}},
        {"中国", {"中国"}},
        {"中国 首都", {"中国", "首都"}},
        {" ab cd", {" ab", "cd"}},
        {"  ab", {" ", "ab"}},
        {"ab  cd", {"ab", "", "cd"}},
        {"ab ", {"ab", ""}},
        {"1 2 3 4 5 6 7 8 9 10 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"1 2 3 4 5 6 7 8 9  10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitKeywords(c.query), c.keywords) << c.query;
}

TEST(ClearSpace, RemovesTrailingSpacesOnly) {
    const struct {
        const char* text;
        const char* cleared;
    } cases[] = {
        {"", ""},          {"   ", ""},      {"ab  ", "ab"},
        {" a b ", " a b"}, {"ab\t", "ab\t"}, {"中\u3000", "中\u3000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClearSpace(c.text), c.cleared) << c.text;
}

TEST(FoldedColumn, FindsRowsAndTreatsEmptyTextAsHoldingNothing) {
    const BankIndex index(MakeBank(
        {{"Abc", "", ""}, {"", "", ""}, {"xabcx", "", ""}, {"ab", "", ""}, {"cd", "", ""}}));
    const FoldedColumn& column = index.Questions();
    Rows rows;
    column.FindRows(column.MakeFinder("bc"), rows);
    EXPECT_EQ(rows, (Rows{1, 3}));
    column.FindRows(column.MakeFinder(""), rows);
    EXPECT_EQ(rows, (Rows{1, 3, 4, 5}));
    // A match never runs on from one row into the next.
    column.FindRows(column.MakeFinder("abcd"), rows);
    EXPECT_EQ(rows, (Rows{}));

    const SubstringFinder empty = column.MakeFinder("");
    EXPECT_FALSE(column.RowContains(0, empty));
    EXPECT_FALSE(column.RowContains(2, empty));
    EXPECT_FALSE(column.RowContains(6, empty));
    EXPECT_TRUE(column.RowContains(4, empty));
    EXPECT_EQ(column.FindInRow(3, column.MakeFinder("x"), 1), 4u);
}

// Long enough for several stretches of rows, some dense with hits (marked at once where the
// processor can) and some sparse (found one by one), at every vector width.
TEST(FoldedColumn, FindRowsAgreesWithARowByRowSearch) {
    std::mt19937 random(5);
    QuestionBank bank;
    const std::vector<std::string> pieces = {"a", "B", "ｃ", "中", "国"};
    for (int i = 0; i < 6000; ++i) {
        // The middle third is full of "z" rows, so that the hits there come densely.
        std::string question = i > 2000 && i < 4000 && random() % 2 == 0 ? "z" : "";
        const std::size_t pieceCount = random() % 40;
        for (std::size_t p = 0; p < pieceCount; ++p) question += pieces[random() % pieces.size()];
        bank.AppendRow(question, "", "");
    }
    const BankIndex index(bank);
    const FoldedColumn& column = index.Questions();
    for (const std::string needle : {"z", "za", "中国", "ab", "c中", "zaa", "abca", "国国国"}) {
        Rows expected;
        for (RowNumber row = 1; row <= column.RowCount(); ++row) {
            if (column.Row(row).find(needle) != std::string_view::npos) expected.push_back(row);
        }
        for (const SimdWidth width : {SimdWidth::Sse2, BestSimdWidth()}) {
            Rows rows = {7};  // whatever was there goes
            column.FindRows(SubstringFinder(needle, column.Frequencies(), width), rows);
            EXPECT_EQ(rows, expected) << needle;
        }
    }
}

// Dense enough that checking rows one by one loses to a marking pass for all the needles.
TEST(FoldedColumn, FindRowsInOrderAgreesWithARowByRowCheck) {
    std::mt19937 random(11);
    QuestionBank bank;
    const std::vector<std::string> pieces = {"a", "B", "中", "国", " "};
    for (int i = 0; i < 5000; ++i) {
        std::string question;
        const std::size_t pieceCount = random() % 30;
        for (std::size_t p = 0; p < pieceCount; ++p) question += pieces[random() % pieces.size()];
        bank.AppendRow(question, "", "");
    }
    const BankIndex index(bank);
    const FoldedColumn& column = index.Questions();
    const std::vector<std::vector<std::string>> cases = {
        {"a", "b"},    {"中", "中"},     {"ab", "ba", "a"},
        {"中国", "a"}, {"国 中国", "b"}, {"a", "b", "a", "b", "a", "b", "a", "b", "a", "b"},
    };
    for (const auto& needles : cases) {
        Rows expected;
        for (RowNumber row = 1; row <= column.RowCount(); ++row) {
            std::size_t position = 0;
            for (const std::string& needle : needles) {
                position = column.Row(row).find(needle, position);
                if (position == std::string_view::npos) break;
            }
            if (position != std::string_view::npos) expected.push_back(row);
        }
        for (const SimdWidth width : {SimdWidth::Sse2, BestSimdWidth()}) {
            std::vector<SubstringFinder> finders;
            for (const std::string& needle : needles) {
                finders.emplace_back(needle, column.Frequencies(), width);
            }
            Rows rows;
            column.FindRowsInOrder(finders, rows);
            EXPECT_EQ(rows, expected)
                << needles.front() << " and " << needles.size() - 1 << " more";
        }
    }
}

}  // namespace
}  // namespace vorn
