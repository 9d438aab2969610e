// Keyword searches taken from the searches of the same run of typing: when the run can tell what
// a scan would find, and that the lists then show exactly what a scan shows.
#include "search/queries/keyword_scans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference_search.h"
#include "search/index/bank_index.h"
#include "search/index/text_fold.h"
#include "search/queries/search_dispatch.h"

namespace vorn {
namespace {

QuestionBank MakeBank() {
    QuestionBank bank;
    for (const char* question :
         {"中国的首都", "中国的长城", "美国的首都", "中间", "ABC中国", "abc", "国中", ""}) {
        bank.AppendRow(question, "答", "zg");
    }
    return bank;
}

// What the window shows after a query typed into a fresh box: the whole column scanned.
ResultLists ScanOf(const BankIndex& index, const std::string& query) {
    SearchState fresh;
    fresh.settings.KeywordMinLen = 1;
    fresh.queryBox = query;
    SearchDispatch(index, fresh);
    return fresh.lists;
}

// One change of the query box, or (when replaced is set) the lists filled from elsewhere, as
// the questions read off the screen fill them, the box left as it is.
struct Step {
    std::string query;
    bool replaced = false;
    std::vector<RowNumber> rows = {};
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(KeywordScans, ListsShowWhatTheReferenceShows) {
    const QuestionBank bank = MakeBank();
    const BankIndex index(bank);
    const std::vector<Case> cases = {
        {"typed, then erased",
         {{"中"}, {"中国"}, {"中国的"}, {"中国的首"}, {"中国的"}, {"中国"}, {"中"}, {""}}},
        {"erased past where the run began", {{"中国的"}, {"中国的首"}, {"中国"}, {"中"}}},
        {"the same length typed over", {{"中"}, {"中国"}, {"国中"}, {"国"}, {"中"}}},
        {"a longer text that does not lengthen the query",
         {{"中国"}, {"中国的"}, {"美国的首"}, {"美国的"}, {"中国的"}, {"中国"}}},
        {"typed over, then lengthened", {{"中"}, {"中国"}, {"美国"}, {"美国的"}, {"美国"}}},
        {"lengthening a query that found nothing", {{"中x"}, {"中xy"}, {"中x"}, {"中xyz"}, {"中"}}},
        {"folded letters", {{"ab"}, {"abc"}, {"ABC"}, {"ab"}, {"AB"}, {"a"}}},
        {"lists filled from elsewhere, then narrowed and erased",
         {{"中"}, {"", true, {5, 7}}, {"中国"}, {"中"}, {"中国"}, {""}}},
        {"lists filled from elsewhere, narrowed twice and erased once",
         {{"中"}, {"", true, {5, 7}}, {"中国"}, {"中国的"}, {"中国"}}},
        {"filled from elsewhere with the run's rows, unordered",
         {{"中"}, {"中国"}, {"", true, {5, 1, 2}}, {"中国的"}, {"中国"}}},
        {"filled from elsewhere with the run's own rows",
         {{"中"}, {"中国"}, {"", true, {1, 2, 5}}, {"中国的"}, {"中国"}}},
    };
    for (const Case& test : cases) {
        SearchState fast;
        fast.settings.KeywordMinLen = 1;
        SearchState literal = fast;
        std::string trail = test.name;
        for (const Step& step : test.steps) {
            if (step.replaced) {
                trail += " | lists replaced";
                for (SearchState* state : {&fast, &literal}) {
                    state->lists.List1 = step.rows;
                    state->lists.List2 = step.rows;
                    state->lists.List3.clear();
                    state->lists.sameAscendingRows = false;
                }
                continue;
            }
            trail += " | " + step.query;
            fast.queryBox = literal.queryBox = step.query;
            SearchDispatch(index, fast);
            reference::SearchDispatch(bank, literal);
            EXPECT_EQ(fast.lists.List1, literal.lists.List1) << trail;
            EXPECT_EQ(fast.lists.List2, literal.lists.List2) << trail;
            EXPECT_EQ(fast.lists.List3, literal.lists.List3) << trail;
        }
    }
}

// Whether the run answers for the query without a scan, after the queries before it.
TEST(KeywordScans, RecallsOnlyWhatTheRunTells) {
    const QuestionBank bank = MakeBank();
    const BankIndex index(bank);
    const BankIndex otherIndex(bank);
    struct RecallCase {
        const char* name;
        std::vector<std::string> typed;  // one run: scanned, then each narrowed in turn
        std::string asked;
        const BankIndex* askedOf;
        bool recalled;
    };
    const std::vector<RecallCase> cases = {
        {"a query of the run", {"中", "中国", "中国的"}, "中国", &index, true},
        {"the query the run began with", {"中", "中国", "中国的"}, "中", &index, true},
        {"shorter than the run's first", {"中国", "中国的"}, "中", &index, false},
        {"a query the run never held", {"中", "中国"}, "国", &index, false},
        {"lengthening one that found nothing", {"中x"}, "中xy", &index, true},
        {"lengthening one that found rows", {"中"}, "中国", &index, false},
        {"another bank's index", {"中", "中国"}, "中", &otherIndex, false},
        {"after a narrowing that did not lengthen", {"中", "国"}, "中", &index, false},
    };
    for (const RecallCase& test : cases) {
        KeywordScans scans;
        ResultLists lists = ScanOf(index, test.typed.front());
        scans.Scanned(index, FoldText(test.typed.front()), lists.List1);
        for (std::size_t i = 1; i < test.typed.size(); ++i) {
            const bool continued = scans.Continues(index, lists);
            lists = ScanOf(index, test.typed[i]);
            scans.Narrowed(continued, FoldText(test.typed[i]), lists.List1);
        }
        ResultLists recalled;
        recalled.List1 = {99};
        const bool answered = scans.Recall(*test.askedOf, FoldText(test.asked), recalled);
        EXPECT_EQ(answered, test.recalled) << test.name;
        if (answered) {
            EXPECT_EQ(recalled.List1, ScanOf(index, test.asked).List1) << test.name;
            EXPECT_EQ(recalled.List2, recalled.List1) << test.name;
            EXPECT_EQ(recalled.List3, recalled.List1) << test.name;
            EXPECT_TRUE(recalled.sameAscendingRows) << test.name;
        } else {
            EXPECT_EQ(recalled.List1, std::vector<RowNumber>{99}) << test.name;
        }
    }
}

// Lists changed from elsewhere no longer continue the run, so their narrowing is not kept.
TEST(KeywordScans, ListsFilledFromElsewhereEndTheRun) {
    const QuestionBank bank = MakeBank();
    const BankIndex index(bank);
    KeywordScans scans;
    ResultLists lists = ScanOf(index, "中");
    scans.Scanned(index, FoldText("中"), lists.List1);
    EXPECT_TRUE(scans.Continues(index, lists));
    ResultLists unordered = lists;
    unordered.sameAscendingRows = false;
    EXPECT_FALSE(scans.Continues(index, unordered));
    ResultLists fewer = lists;
    fewer.List1.pop_back();
    EXPECT_FALSE(scans.Continues(index, fewer));
    scans.Narrowed(false, FoldText("中国"), {1});
    ResultLists recalled;
    EXPECT_FALSE(scans.Recall(index, FoldText("中"), recalled));
}

}  // namespace
}  // namespace vorn
