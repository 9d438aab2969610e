// Bank care: the checks of lint (one small bank per finding kind), merge (byte for byte, and
// banks whose last record runs into the end of the file), where a merge may write, and stats.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

#include "bank/record_file.h"
#include "bank_rows.h"
#include "care/bank_lint.h"
#include "care/bank_merge.h"
#include "care/bank_stats.h"
#include "care/same_question_finder.h"
#include "care/same_text_key.h"
#include "initials/initials.h"
#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::Row;
using testing::Rows;
using testing::TempFolder;

// A record as the program writes it, initials computed.
std::string Line(const std::string& question, const std::string& answer) {
    // Builds the record with FormatRecord, as the program writes records, with initials computed
    // from the question, so lint finds none stale.
    return FormatRecord({FieldValue::FromText(question), FieldValue::FromText(answer),
                         FieldValue::FromText(TextToInitials(question))});
}

// Stores the initials given, so a test can make them stale.
std::string LineWithInitials(const std::string& question, const std::string& answer,
                             const std::string& initials) {
    return FormatRecord({FieldValue::FromText(question), FieldValue::FromText(answer),
                         FieldValue::FromText(initials)});
}

// Writes bytes under name and loads them; EXPECT rather than ASSERT, so a failed load is reported
// and the test goes on with whatever the file holds.
LoadedBankFile Load(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    LoadedBankFile file;
    EXPECT_TRUE(LoadBankFile(folder.Write(name, bytes), file));
    return file;
}

using Found = std::pair<RowNumber, LintKind>;

// Keeps row and kind of each finding in report order, so the cases check order as well as content.
std::vector<Found> FindingsOf(const LintReport& report) {
    std::vector<Found> found;
    for (const LintFinding& finding : report.findings)
        found.emplace_back(finding.row, finding.kind);
    return found;
}

// The pairs expect width, letter case and spaces, full-width ones included, to fold away, but 。
// and . to stay different and a hyphen to stay a character.
TEST(SameTextKey, FoldsCaseAndWidthAndIgnoresSpaces) {
    const std::pair<const char*, const char*> same[] = {
        {"中国的首都？", "中国的首都?"}, {"中国 的首都", "中国的首都"},
        {"中国　的首都", "中国的首都"},  {"ＮＰＣ在哪", "npc在哪"},
        {"第１个，", "第1个,"},          {"  ", ""},
    };
    const std::pair<const char*, const char*> different[] = {
        {"中国的首都", "中国的首府"}, {"中国的首都。", "中国的首都."}, {"a-b", "ab"}};
    // Two buffers, one per side, since both keys of a comparison exist at once; the last check
    // reuses a after longer texts.
    std::string a, b;
    for (const auto& [x, y] : same) {
        EXPECT_EQ(MakeSameTextKey(x, a), MakeSameTextKey(y, b)) << x << " / " << y;
    }
    for (const auto& [x, y] : different) {
        EXPECT_NE(MakeSameTextKey(x, a), MakeSameTextKey(y, b)) << x << " / " << y;
    }
    // A buffer used before for a longer text leaves nothing of it behind.
    EXPECT_EQ(MakeSameTextKey("ＡＢ", a), "ab");
}

// What FindSameQuestions must give, found the slow way: each row against every row before it.
std::vector<std::vector<SameQuestion>> SameQuestionsOneByOne(
    const std::vector<const QuestionBank*>& banks) {
    std::vector<std::vector<SameQuestion>> result;
    // Positions of every row already checked, bank 0's before bank 1's, so rows of bank 1 are
    // compared with all of bank 0.
    std::vector<BankRow> earlier;
    // Separate buffers for the four keys, two of which are compared in each test.
    std::string a, b, c, d;
    for (std::uint32_t i = 0; i < banks.size(); ++i) {
        const QuestionBank& bank = *banks[i];
        // One default SameQuestion per row; rows that match nothing keep it.
        result.emplace_back(bank.QuestionCount());
        for (RowNumber row = 1; row <= bank.QuestionCount(); ++row) {
            // Rows are numbered from 1.
            SameQuestion& found = result.back()[row - 1];
            for (const BankRow& at : earlier) {
                const QuestionBank& other = *banks[at.bank];
                if (MakeSameTextKey(other.Questions(at.row), a) !=
                    MakeSameTextKey(bank.Questions(row), b)) {
                    continue;
                }
                // A same answer makes a Duplicate of the earliest such row and stops the scan,
                // replacing any conflict found before; a different answer records a Conflict only
                // while the kind is still First, so the earliest one stays. With answers 北京, 南京,
                // 北京, 南京 for one question, row 2 conflicts with 1, row 3 duplicates 1, and row 4
                // first conflicts with 1, then duplicates 2.
                if (MakeSameTextKey(other.Answers(at.row), c) ==
                    MakeSameTextKey(bank.Answers(row), d)) {
                    found = {SameQuestion::Kind::Duplicate, at};
                    break;
                }
                if (found.kind == SameQuestion::Kind::First) {
                    found = {SameQuestion::Kind::Conflict, at};
                }
            }
            // Added after the scan, so a row never meets itself.
            earlier.push_back({i, row});
        }
    }
    return result;
}

// Questions asked again and again with answers old and new, retyped, over two banks: each row
// is a duplicate of the first row with its question and answer, or else a conflict with the
// first row with its question.
TEST(FindSameQuestions, NamesTheFirstRowWithTheSameQuestionAndAnswer) {
    // Few questions and answers, some only retyped, so the same key recurs often, empty question
    // and empty answer included.
    const char* const questions[] = {"中国的首都？", "中国的 首都?", "ＮＰＣ在哪", "npc在哪", "",
                                     "一年有几个月"};
    const char* const answers[] = {"北京", "北 京", "南京", "12", "１２", "", "城里"};
    // A fixed-seed linear congruential generator taking the high bits, so every run builds the
    // same twenty rounds.
    std::uint64_t state = 5;
    const auto next = [&state](std::size_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    for (int round = 0; round < 20; ++round) {
        TempFolder folder;
        std::string banks[2];
        for (std::string& bytes : banks) {
            // 0 to 299 records per bank, so an empty bank can come up; a digit 0 to 3 after each
            // answer makes one question recur with both equal and differing answers.
            for (std::size_t n = next(300); n > 0; --n) {
                bytes += Line(questions[next(std::size(questions))],
                              answers[next(std::size(answers))] + std::to_string(next(4)));
            }
        }
        const LoadedBankFile a = Load(folder, "a.dat", banks[0]);
        const LoadedBankFile b = Load(folder, "b.dat", banks[1]);
        const auto expected = SameQuestionsOneByOne({&a.bank, &b.bank});
        const auto found = FindSameQuestions({&a.bank, &b.bank});
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            ASSERT_EQ(found[i].size(), expected[i].size());
            for (std::size_t r = 0; r < found[i].size(); ++r) {
                const SameQuestion& x = found[i][r];
                const SameQuestion& y = expected[i][r];
                // Kind and the earlier row's bank and number must agree; the message gives the
                // 1-based row.
                EXPECT_TRUE(x.kind == y.kind && x.earlier.bank == y.earlier.bank &&
                            x.earlier.row == y.earlier.row)
                    << "round " << round << " bank " << i << " row " << r + 1;
            }
        }
    }
}

// Each case is a small bank that shows one kind, with the findings it also brings. "clean" ends
// with a bare 42 whose answer is empty, so only EmptyAnswer shows; two blank questions are the
// same question with different answers, hence a Conflict; in "lost character" only the ? between
// two Chinese characters counts as Unencodable.
TEST(LintBank, FindsEachKindOnItsOwnBank) {
    using K = LintKind;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"clean",
         Line("中国的首都", "北京") + Line("稀土矿在我国的：", "稀土") + "42,,\"42\"\r\n",
         {{3, K::EmptyAnswer}}},
        {"duplicate, however it was typed",
         Line("中国的首都？", "北京") + Line("中国的 首都?", "北京") + Line("ＮＰＣ在哪", "城里") +
             Line("npc 在哪", "城里"),
         {{2, K::Duplicate}, {4, K::Duplicate}}},
        {"conflict, then a duplicate of each answer",
         Line("中国的首都", "北京") + Line("中国的首都", "南京") + Line("中国的首都", "北京") +
             Line("中国的首都", "南京"),
         {{2, K::Conflict}, {3, K::Duplicate}, {4, K::Duplicate}}},
        {"stale initials",
         LineWithInitials("稀土矿在我国的：", "稀土", "xtkz"),
         {{1, K::Initials}}},
        {"empty question",
         LineWithInitials("", "答案", "") + LineWithInitials("　 ", "答", ""),
         // Two empty questions are the same question too.
         {{1, K::EmptyQuestion}, {2, K::Conflict}, {2, K::EmptyQuestion}}},
        {"empty answer",
         Line("问题", "") + Line("题目", " "),
         {{1, K::EmptyAnswer}, {2, K::EmptyAnswer}}},
        {"quote in text", EncodeCp936("\"他说\"好\"了\",\"是\",\"ts\"\r\n"), {{1, K::QuoteInText}}},
        {"unterminated quote",
         Line("甲", "乙") + EncodeCp936("\"丙\",\"答\r\n丁"),
         {{2, K::Initials}, {2, K::UnterminatedQuote}, {2, K::NoFinalLineEnd}}},
        {"a missing closing quote pairs with the next opening one",
         Line("甲", "乙") + EncodeCp936("\"丙\",\"答\r\n\"丁\",\"x\",\"d\"\r\n"),
         {{2, K::Initials},
          {2, K::QuoteInText},
          {2, K::LineBreakInQuotes},
          {2, K::FieldCount},
          {3, K::Initials},
          {3, K::EmptyAnswer},
          {3, K::FieldCount}}},
        {"line break in quotes", Line("第一行\r\n第二行", "答"), {{1, K::LineBreakInQuotes}}},
        {"fewer fields on a line",
         "\"q\",\"a\"\r\n\"q2\",\"a2\",\"q2\"\r\n",
         {{1, K::Initials}, {1, K::FieldCount}, {2, K::Initials}, {2, K::FieldCount}}},
        {"more fields on a line",
         "\"q\",\"a\",\"q\",\"x\"\r\n",
         {{1, K::FieldCount}, {2, K::Initials}, {2, K::EmptyAnswer}, {2, K::FieldCount}}},
        {"file ends inside the record",
         Line("q", "a") + "\"r\",\"b\"",
         {{2, K::Initials}, {2, K::FieldCount}, {2, K::NoFinalLineEnd}}},
        {"blank lines at the end", Line("q", "a") + "\r\n\r\n", {{2, K::BlankLines}}},
        {"blank rows repeat each other",
         Line("q", "a") + "\r\n\r\n\r\n" + Line("r", "b") + "\r\n",
         {{2, K::BlankLines}, {4, K::Duplicate}, {4, K::BlankLines}}},
        {"lost character",
         Line("天?地", "a") + Line("是什么?", "?") + Line("a?b", "x"),
         {{1, K::Unencodable}}},
        {"undecodable bytes",
         "\"a\x81\x7F"
         "b\",\"x\",\"ab\"\r\n",
         {{1, K::Undecodable}}},
        {"NUL bytes",
         Line("中国", "北京") + std::string("\"a\0b\",\"x\",\"ab\"\r\n\"c\",\"\0\",\"c\"\r\n", 29),
         {{2, K::NulCharacter}, {3, K::NulCharacter}}},
        {"no final line end", "\"q\",\"a\",\"q\"", {{1, K::NoFinalLineEnd}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const LintReport report = LintBank(Load(folder, "vorn.dat", c.bytes));
        EXPECT_EQ(FindingsOf(report), c.expected) << c.name;
        // The per-kind counts must add up to the findings, so neither leaves one out.
        std::size_t counted = 0;
        for (const std::size_t count : report.counts) counted += count;
        EXPECT_EQ(counted, report.findings.size()) << c.name;
    }
}

TEST(LintBank, NamesTheEarlierRowAndTheLineWhereTheRowStarts) {
    TempFolder folder;
    // The first record's question spans two lines; lone CR and lone LF end lines too.
    const std::string bytes = Line("第一行\r\n第二行", "答") + "\"a\",\"b\",\"a\"\r" +
                              "\"c\",\"d\",\"c\"\n" + Line("a", "b") + Line("a", "e");
    const LintReport report = LintBank(Load(folder, "vorn.dat", bytes));
    ASSERT_EQ(report.findings.size(), 3u);
    EXPECT_EQ(report.findings[1].kind, LintKind::Duplicate);
    EXPECT_EQ(report.findings[1].row, 4u);
    EXPECT_EQ(report.findings[1].line, 5u);
    EXPECT_EQ(report.findings[1].earlier, 2u);
    EXPECT_EQ(report.findings[2].kind, LintKind::Conflict);
    EXPECT_EQ(report.findings[2].line, 6u);
    EXPECT_EQ(report.findings[2].reason,
              "same question as row 2, answered \"b\" there and \"e\" here");
}

// However long the answers, a conflict quotes no more than 100 characters of each.
TEST(LintBank, QuotesTheFirstHundredCharactersOfAConflictsAnswers) {
    TempFolder folder;
    std::string hundred;
    // Fifty pairs of 答 and a make 100 characters; row 2's answer is exactly that, rows 1 and 3 are
    // longer.
    for (int i = 0; i < 50; ++i) hundred += "答a";
    const std::string bytes =
        Line("问", hundred + "多") + Line("问", hundred) + Line("问", hundred + "再多些");
    const LintReport report = LintBank(Load(folder, "vorn.dat", bytes));
    ASSERT_EQ(report.findings.size(), 2u);
    // Row 2 against row 1: only row 1's answer is cut, shown as its first 100 characters and an
    // ellipsis.
    EXPECT_EQ(report.findings[0].reason, "same question as row 1, answered \"" + hundred +
                                             "\"… there and \"" + hundred + "\" here");
    // Row 3 is compared with row 1, the first with the question, not with row 2, and both answers
    // are cut.
    EXPECT_EQ(report.findings[1].reason, "same question as row 1, answered \"" + hundred +
                                             "\"… there and \"" + hundred + "\"… here");
}

// Merging a bank with itself: rows 3 and 7 duplicate rows 1 and 2 by key, and every row of the
// second copy duplicates a row of the first, so of 16 records read 6 are written and 10 dropped.
// The 南京 row conflicts once, within the first copy; in the second copy it is a duplicate.
TEST(MergeBanks, ABankMergedWithItselfIsTheBankWithoutItsDuplicates) {
    // Odd records that stay must stay byte for byte: a bare number, an empty field, spaces
    // outside the quotes, a stray quote, a lone CR.
    const std::vector<std::string> lines = {
        Line("中国的首都", "北京"),
        "42,,\"x\"\r\n",
        Line("中国的 首都", "北京"),
        " \"他说\"好\"了\" ,\"是\",\"ts\"\r",
        Line("中国的首都", "南京"),
        "\"q\",\"a\",\"q\"\n",
        "42,,\"x\"\r\n",
        Line("稀土矿在我国的：", "稀土"),
    };
    const std::vector<bool> duplicate = {false, false, true, false, false, false, true, false};
    std::string bank, expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bank += lines[i];
        if (!duplicate[i]) expected += lines[i];
    }
    TempFolder folder;
    const LoadedBankFile file = Load(folder, "vorn.dat", bank);
    const MergeResult result = MergeBanks({&file, &file}, false);
    EXPECT_EQ(result.bytes, expected);
    EXPECT_EQ(result.recordsRead, 2 * lines.size());
    EXPECT_EQ(result.recordsWritten, lines.size() - 2);
    EXPECT_EQ(result.dropped, lines.size() + 2);
    EXPECT_EQ(result.conflicts, 1u);
}

// b's 乙 3 is kept as a conflict with a's row 2 and lands as output row 3, while b's 甲 1 is dropped
// as a duplicate of a's row 1; only duplicates leave the output. Banks count from 0, rows from 1.
TEST(MergeBanks, KeepsTheFirstOfEachDuplicateAndReportsEveryConflict) {
    TempFolder folder;
    const LoadedBankFile a = Load(folder, "a.dat", Line("甲", "1") + Line("乙", "2"));
    const LoadedBankFile b =
        Load(folder, "b.dat", Line("乙", "3") + Line("甲", "1") + Line("丙", "4"));
    const MergeResult result = MergeBanks({&a, &b}, false);
    EXPECT_EQ(result.bytes, Line("甲", "1") + Line("乙", "2") + Line("乙", "3") + Line("丙", "4"));
    ASSERT_EQ(result.notes.size(), 2u);
    EXPECT_EQ(result.notes[0].kind, MergeNote::Kind::Conflict);
    EXPECT_EQ(result.notes[0].at.bank, 1u);
    EXPECT_EQ(result.notes[0].at.row, 1u);
    EXPECT_EQ(result.notes[0].earlier.bank, 0u);
    EXPECT_EQ(result.notes[0].earlier.row, 2u);
    EXPECT_EQ(result.notes[0].outputRow, 3u);
    EXPECT_EQ(result.notes[1].kind, MergeNote::Kind::Dropped);
    EXPECT_EQ(result.notes[1].at.row, 2u);
    EXPECT_EQ(result.notes[1].earlier.row, 1u);
}

// Each ending is merged before and after b, which starts with a lone LF right where that ending
// meets it; reloading the merged bytes must give x's rows, then y's.
TEST(MergeBanks, ABankEndingMidRecordDoesNotSwallowTheNextOne) {
    // Whatever way a bank ends, the merged bank loads as its rows and the other bank's, in order.
    const std::string second = "\n\"x\",\"y\",\"x\"\r\n" + Line("z", "w");
    const std::pair<const char*, std::string> endings[] = {
        {"no line end", "\"q\",\"a\",\"q\""},
        {"unterminated quote", "\"q\",\"a\",\"q"},
        {"unterminated first field", "\"q"},
        {"one field and a comma", "\"q\","},
        {"two fields and a line end", "\"q\",\"a\"\r\n"},
        {"bare field", "\"q\",\"a\",q"},
        {"lone CR", "\"q\",\"a\",\"q\"\r"},
        {"four fields", "\"q\",\"a\",\"q\",\"r\""},
        {"three fields and a comma", "\"q\",\"a\",\"q\","},
        {"three fields, a comma and spaces", "\"q\",\"a\",\"q\",  "},
    };
    for (const auto& [name, first] : endings) {
        TempFolder folder;
        const LoadedBankFile a = Load(folder, "a.dat", first);
        const LoadedBankFile b = Load(folder, "b.dat", second);
        // Merged first, and last, where the merged bank must still end in a line end.
        for (const bool oddFirst : {true, false}) {
            const LoadedBankFile& x = oddFirst ? a : b;
            const LoadedBankFile& y = oddFirst ? b : a;
            const MergeResult result = MergeBanks({&x, &y}, false);
            // Reloaded from disk, so the rows compared are those any load of the merged file would
            // give.
            const LoadedBankFile merged = Load(folder, "merged.dat", result.bytes);
            std::vector<Row> expected = Rows(x.bank);
            for (const Row& row : Rows(y.bank)) expected.push_back(row);
            EXPECT_EQ(Rows(merged.bank), expected) << name << (oddFirst ? ", first" : ", last");
            EXPECT_EQ(LintBank(merged).Count(LintKind::NoFinalLineEnd), 0u)
                << name << (oddFirst ? ", first" : ", last");
        }
    }
}

// The line where a byte stands, counted the plain way: CR LF, lone CR and lone LF end a line.
std::size_t LineOf(const std::string& bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

// Banks of random bytes from what makes records odd: quotes, commas, spaces, every kind of line
// end, a few characters (some repeated, so duplicates occur). Whatever the shape, the merged
// bank loads as the input rows that were not duplicates, in order, with or without new initials;
// and lint names the line where each row starts.
TEST(MergeBanks, AnyShapeMergesIntoExactlyTheRowsKept) {
    // Pieces that make records odd, one of them a two-byte character; up to 39 pieces a bank, over
    // 300 seeded rounds.
    const char* const pieces[] = {"\"", ",", " ", "\r", "\n", "\r\n", "a", "b", "\xD6\xD0", "42"};
    std::uint64_t state = 17;
    const auto next = [&state](std::size_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    for (int round = 0; round < 300; ++round) {
        TempFolder folder;
        std::string banks[2];
        for (std::string& bytes : banks) {
            for (std::size_t n = next(40); n > 0; --n) bytes += pieces[next(std::size(pieces))];
        }
        const LoadedBankFile a = Load(folder, "a.dat", banks[0]);
        const LoadedBankFile b = Load(folder, "b.dat", banks[1]);
        for (const LintFinding& finding : LintBank(a).findings) {
            // layouts gives where each row's bytes begin; lint's line must match LineOf at that
            // offset.
            EXPECT_EQ(finding.line, LineOf(banks[0], a.layouts[finding.row - 1].begin))
                << "round " << round << " row " << finding.row;
        }
        // The kept rows are predicted from FindSameQuestions: all but Duplicates, in input order,
        // conflicts included.
        const auto same = FindSameQuestions({&a.bank, &b.bank});
        std::vector<Row> kept;
        const LoadedBankFile* inputs[] = {&a, &b};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::vector<Row> rows = Rows(inputs[i]->bank);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (same[i][r].kind != SameQuestion::Kind::Duplicate) kept.push_back(rows[r]);
            }
        }
        // Both with the stored initials and with new ones computed from each kept question.
        for (const bool fixInitials : {false, true}) {
            const MergeResult result = MergeBanks({&a, &b}, fixInitials);
            std::vector<Row> expected = kept;
            if (fixInitials) {
                for (Row& row : expected) row.initials = TextToInitials(row.question);
            }
            const LoadedBankFile merged = Load(folder, "merged.dat", result.bytes);
            EXPECT_EQ(Rows(merged.bank), expected)
                << "round " << round << (fixInitials ? " with new initials" : "");
            EXPECT_EQ(result.recordsWritten, kept.size());
        }
    }
}

// a ends with a lone CR, and b starts with an LF and ends mid-record. The expected bytes put an LF
// after a's CR, ahead of b's own LF, and CR LF after b's last record; the two additions come with
// a LineEnd note and a Completed note, for output rows 2 and 3.
TEST(MergeBanks, ReportsEveryByteItAdds) {
    TempFolder folder;
    const LoadedBankFile a = Load(folder, "a.dat", "\"q\",\"a\",\"q\"\r");
    const LoadedBankFile b = Load(folder, "b.dat", "\n\"x\",\"x\"\r\n\"y\",\"z\",\"y\"");
    const MergeResult result = MergeBanks({&a, &b}, false);
    // b's first record is an empty field, "x" and "x"; its last runs into the end of the file.
    EXPECT_EQ(result.bytes, "\"q\",\"a\",\"q\"\r\n\n\"x\",\"x\"\r\n\"y\",\"z\",\"y\"\r\n");
    ASSERT_EQ(result.notes.size(), 2u);
    EXPECT_EQ(result.notes[0].kind, MergeNote::Kind::LineEnd);
    EXPECT_EQ(result.notes[0].outputRow, 2u);
    EXPECT_EQ(result.notes[1].kind, MergeNote::Kind::Completed);
    EXPECT_EQ(result.notes[1].outputRow, 3u);
}

// Without fixing, even the stale line with its leading space is copied as it stands. With fixing,
// that line is rewritten whole, space gone and initials xtkzwgd, and the bare 42 record gains
// initials 42: two fixes, the first noted at output row 2 with stored and computed initials.
TEST(MergeBanks, RecomputesInitialsOnlyWhenAsked) {
    TempFolder folder;
    const std::string stale = EncodeCp936(" \"稀土矿在我国的：\",\"稀土\",\"xtkz\"\r\n");
    const LoadedBankFile file = Load(folder, "vorn.dat", Line("甲", "1") + stale + "42,,\"x\"\r\n");
    EXPECT_EQ(MergeBanks({&file}, false).bytes, Line("甲", "1") + stale + "42,,\"x\"\r\n");
    const MergeResult fixed = MergeBanks({&file}, true);
    EXPECT_EQ(fixed.bytes, Line("甲", "1") + Line("稀土矿在我国的：", "稀土") + "42,,\"42\"\r\n");
    EXPECT_EQ(fixed.initialsFixed, 2u);
    ASSERT_EQ(fixed.notes.size(), 2u);
    EXPECT_EQ(fixed.notes[0].stored, "xtkz");
    EXPECT_EQ(fixed.notes[0].computed, "xtkzwgd");
    EXPECT_EQ(fixed.notes[0].outputRow, 2u);
}

// An empty text means no problem. Writing over an input is refused unless in place, and in place
// is refused too when another input is that bank's .bak. Saved in place, a.dat gets the merged
// bytes and a.dat.bak the bank as it was, replacing "old"; a new file is made; a missing folder
// gives a problem text.
TEST(MergeTarget, NeverAnInputUnlessInPlaceAndThenTheOldBankIsKept) {
    TempFolder folder;
    const std::string a = folder.Write("a.dat", Line("甲", "1"));
    const std::string b = folder.Write("b.dat", Line("乙", "2"));
    EXPECT_EQ(MergeTargetProblem(folder.Path("out.dat"), {a, b}, false), "");
    EXPECT_NE(MergeTargetProblem(a, {a, b}, false), "");
    EXPECT_EQ(MergeTargetProblem(a, {a, b}, true), "");
    folder.Write("a.dat.bak", "old");
    EXPECT_NE(MergeTargetProblem(a, {a, folder.Path("a.dat.bak")}, true), "");

    // Locks the output and stamps it just before saving, so no change falls in between.
    const auto save = [](const std::string& output, const std::string& bytes, bool inPlace) {
        const FileWriteLock lock(output);
        return SaveMergedBank(lock, output, bytes, inPlace, StampFile(output));
    };
    EXPECT_EQ(save(a, "merged", true), "");
    EXPECT_EQ(folder.Read("a.dat"), "merged");
    EXPECT_EQ(folder.Read("a.dat.bak"), Line("甲", "1"));
    EXPECT_EQ(save(folder.Path("new.dat"), "new", false), "");
    EXPECT_EQ(folder.Read("new.dat"), "new");
    EXPECT_NE(save(folder.Path("missing/out.dat"), "x", false), "");
}

// A bank changed since the merge read it, by a writer that took no lock, is left as it is, and
// so is the old bank kept before.
TEST(MergeTarget, ABankChangedSinceItWasReadIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> change;
    };
    const Case cases[] = {
        {"appended to",
         [](const TempFolder& f) { f.Write("a.dat", Line("甲", "1") + Line("丙", "3")); }},
        {"replaced by another file",
         [](const TempFolder& f) {
             f.Write("other.dat", Line("丁", "4"));
             std::filesystem::rename(f.Path("other.dat"), f.Path("a.dat"));
         }},
        {"removed", [](const TempFolder& f) { std::filesystem::remove(f.Path("a.dat")); }},
        {"made where there was none", [](const TempFolder& f) { f.Write("new.dat", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string a = folder.Write("a.dat", Line("甲", "1"));
        folder.Write("a.dat.bak", "older");
        // For the last case the output is new.dat, absent when stamped.
        const std::string output =
            std::string(c.name) == "made where there was none" ? folder.Path("new.dat") : a;
        // The lock is taken and the stamp read before the change, as a merge reading the bank
        // would, and the change bypasses the lock.
        const FileWriteLock lock(output);
        const FileStamp read = StampFile(output);
        c.change(folder);
        const std::string changed = folder.Read(output.substr(output.rfind('/') + 1));
        // The save must refuse with a text naming the change, touching neither the output nor the
        // backup.
        EXPECT_NE(
            SaveMergedBank(lock, output, "merged", true, read).find("changed by another program"),
            std::string::npos);
        EXPECT_EQ(folder.Read(output.substr(output.rfind('/') + 1)), changed);
        EXPECT_EQ(folder.Read("a.dat.bak"), "older");
    }
}

// Eight records; questions of 0, 3, 5, 10, 12, 25, 3 and 2 characters sum to 60, mean 7.5. The
// repeated 一二三 is the one duplicate and zz the one stale initials, 1 of 8.
TEST(BankStats, CountsLengthsAndStaleInitials) {
    TempFolder folder;
    std::string bytes = Line("", "x");
    for (const char* q :
         {"一二三", "一二三四五", "一二三四五六七八九十", "一二三四五六七八九十一二",
          "一二三四五六七八九十一二三四五六七八九十一二三四五"}) {
        bytes += Line(q, "x");
    }
    bytes += Line("一二三", "x") + LineWithInitials("一二", "y", "zz");
    const BankStats stats = ComputeBankStats(Load(folder, "vorn.dat", bytes));
    EXPECT_EQ(stats.lint.records, 8u);
    EXPECT_EQ(stats.lint.Count(LintKind::Duplicate), 1u);
    EXPECT_EQ(stats.lint.Count(LintKind::Initials), 1u);
    EXPECT_DOUBLE_EQ(stats.initialsShare, 1.0 / 8);
    const QuestionLengths& lengths = stats.lengths;
    EXPECT_EQ(lengths.min, 0u);
    // Median 3 is the fourth of the eight, the lower middle value, not the mean of 3 and 5.
    EXPECT_EQ(lengths.median, 3u);  // 0 2 3 3 5 10 12 25
    EXPECT_EQ(lengths.p90, 25u);
    EXPECT_EQ(lengths.max, 25u);
    EXPECT_DOUBLE_EQ(lengths.mean, 60.0 / 8);
    // Sorted lengths split as 0 alone, then 2 3 3 5, then 10 12, then 25; only the last bucket's
    // bounds, 20 to 29, are checked.
    const std::vector<std::size_t> counts = {1, 4, 2, 1};
    ASSERT_EQ(lengths.buckets.size(), counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(lengths.buckets[i].count, counts[i]);
    EXPECT_EQ(lengths.buckets[3].from, 20u);
    EXPECT_EQ(lengths.buckets[3].to, 29u);
}

}  // namespace
}  // namespace vorn
