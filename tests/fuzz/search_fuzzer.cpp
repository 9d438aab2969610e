// Typing into the query box, against the literal reference searches of the unit tests: the
// input becomes a small bank and a sequence of query box changes, mode and option switches and
// minimum lengths, with or without following every reading; after every step both
// implementations must hold the same three lists, the same Query and the same LastQueryLen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "reference_search.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"

namespace vorn::fuzz {
namespace {

// Characters that fold onto each other, Chinese ones, spaces and oddities; bank and queries are
// made of them so that matches happen.
// clang-format off
const std::vector<std::string> kCharacters = {
    // letters and digits with their capitals and full-width forms
    "a", "A", "ａ", "Ａ", "b", "B", "1", "１", "z", "n", "p", "c", "i",
    // the Kelvin sign, long s, Ohm sign, sigmas, sharp s, dotted I, a title-case pair
    "k", "K", "Ｋ", "\u212A", "s", "S", "\u017F", "\u2126", "\u03C9",
    "\u03A3", "\u03C3", "\u03C2", "\u00DF", "\u1E9E", "\u0130", "\u01C5", "\u01C6",
    // outside the Basic Multilingual Plane: a Deseret pair and an emoji
    "\U00010400", "\U00010428", "\U0001F600",
    "中", "国", "的", " ", "\u3000", "\uFFFD", "?", "\x01",
    // polyphones, a character the stored initials skip, one of the rare sets of readings
    "长", "行", "选", "哈",
};
// clang-format on

constexpr int kMaxSteps = 48;

class Session {
public:
    explicit Session(FuzzedDataProvider& input) : input_(input) {}

    std::string Character() {
        return kCharacters[input_.ConsumeIntegralInRange<std::size_t>(0, kCharacters.size() - 1)];
    }

    std::string Text(std::size_t maxCharacters) {
        std::string text;
        const auto count = input_.ConsumeIntegralInRange<std::size_t>(0, maxCharacters);
        for (std::size_t i = 0; i < count; ++i) text += Character();
        return text;
    }

    QuestionBank Bank() {
        QuestionBank bank;
        const auto rows = input_.ConsumeIntegralInRange<int>(0, 12);
        for (int i = 0; i < rows; ++i) {
            const std::string question = Text(8);
            const std::string answer = Text(2);
            bank.AppendRow(question, answer, Text(10));
        }
        return bank;
    }

    void Play(const QuestionBank& bank) {
        const BankIndex index(bank);
        for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
            trail_ += "row " + std::to_string(i) + " [" + std::string(bank.Questions(i)) + "] [" +
                      std::string(bank.Initials(i)) + "]\n";
        }
        SearchState fast;
        fast.settings.KeywordMinLen = input_.ConsumeIntegralInRange<int>(0, 10);
        fast.settings.PinyinMinLen = input_.ConsumeIntegralInRange<int>(0, 10);
        fast.PinyinMode = input_.ConsumeBool();
        fast.MultipleKeywords = input_.ConsumeBool();
        fast.AllReadings = input_.ConsumeBool();
        SearchState reference = fast;

        const auto change = [&](const std::string& text) {
            fast.queryBox = reference.queryBox = text;
            SearchDispatch(index, fast);
            reference::SearchDispatch(bank, reference);
        };
        // The main window empties the two visible lists, not List3, on a mode switch and on
        // Enter; the next narrowing run sees what that leaves.
        const auto emptyVisible = [&] {
            for (SearchState* state : {&fast, &reference}) {
                state->lists.List1.clear();
                state->lists.List2.clear();
            }
        };
        // Setting the box to what it holds already is no change and runs nothing.
        const auto clearBox = [&] {
            if (!fast.queryBox.empty()) change("");
        };

        for (int step = 0; step < kMaxSteps && input_.remaining_bytes() > 0; ++step) {
            const std::string& text = fast.queryBox;
            switch (input_.ConsumeIntegralInRange<int>(0, 11)) {
                case 0:
                case 1:
                    trail_ += "\ntype";
                    change(text + Character());
                    break;
                case 2:
                    trail_ += "\nspace";
                    change(text + ' ');
                    break;
                case 3:
                    trail_ += "\ndelete";
                    change(WithoutLastCharacter(text));
                    break;
                case 4:
                    trail_ += "\nreplace";
                    change(Text(12));
                    break;
                case 5: {
                    trail_ += "\npaste";
                    const auto row =
                        input_.ConsumeIntegralInRange<RowNumber>(0, bank.QuestionCount());
                    change(std::string(input_.ConsumeBool() ? bank.Initials(row)
                                                            : bank.Questions(row)));
                    break;
                }
                case 6:
                    trail_ += "\nagain";
                    change(text);
                    break;
                case 7:
                    trail_ += "\ntick";
                    fast.MultipleKeywords = reference.MultipleKeywords = !fast.MultipleKeywords;
                    break;
                case 8:
                    trail_ += "\nmode";
                    emptyVisible();
                    clearBox();
                    fast.PinyinMode = reference.PinyinMode = !fast.PinyinMode;
                    break;
                case 9:
                    trail_ += "\nenter";
                    clearBox();
                    emptyVisible();
                    break;
                case 10:
                    trail_ += "\nsettings";
                    fast.settings.KeywordMinLen = input_.ConsumeIntegralInRange<int>(0, 10);
                    fast.settings.PinyinMinLen = input_.ConsumeIntegralInRange<int>(0, 10);
                    reference.settings = fast.settings;
                    break;
                default:
                    trail_ += "\nclear";
                    change("");
                    break;
            }
            trail_ += std::string(fast.PinyinMode ? " initials" : " keyword") +
                      (fast.MultipleKeywords ? " multi" : "") + " [" + fast.queryBox + "] " +
                      std::to_string(fast.settings.KeywordMinLen) + "/" +
                      std::to_string(fast.settings.PinyinMinLen);
            Compare(fast, reference);
        }
    }

private:
    static std::string WithoutLastCharacter(std::string text) {
        while (!text.empty()) {
            const auto byte = static_cast<unsigned char>(text.back());
            text.pop_back();
            if ((byte & 0xC0) != 0x80) break;
        }
        return text;
    }

    static std::string Rows(const std::vector<RowNumber>& rows) {
        std::string text;
        for (const RowNumber row : rows) text += std::to_string(row) + ' ';
        return text;
    }

    void Compare(const SearchState& fast, const SearchState& reference) const {
        const auto same = [&](bool holds, const char* what, const std::string& detail) {
            Check(holds, what, trail_ + "\n" + detail);
        };
        same(fast.lists.List1 == reference.lists.List1, "List1 differs",
             Rows(fast.lists.List1) + "| " + Rows(reference.lists.List1));
        same(fast.lists.List2 == reference.lists.List2, "List2 differs",
             Rows(fast.lists.List2) + "| " + Rows(reference.lists.List2));
        same(fast.lists.List3 == reference.lists.List3, "List3 differs",
             Rows(fast.lists.List3) + "| " + Rows(reference.lists.List3));
        same(fast.Query == reference.Query, "Query differs",
             "[" + fast.Query + "] [" + reference.Query + "]");
        same(fast.LastQueryLen == reference.LastQueryLen, "LastQueryLen differs",
             std::to_string(fast.LastQueryLen) + " " + std::to_string(reference.LastQueryLen));
    }

    FuzzedDataProvider& input_;
    std::string trail_;
};

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    vorn::fuzz::Session session(input);
    const vorn::QuestionBank bank = session.Bank();
    session.Play(bank);
    return 0;
}
