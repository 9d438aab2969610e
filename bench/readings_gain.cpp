// vorn-readings-gain [--list] BANK: how many questions of a bank the stored initials cannot find
// by their natural initials while initials search following every reading can.
//
// A question's natural initials: each character by the stored letter when that letter begins
// one of its readings, and otherwise by the first letter that does (for 选, for level-two
// characters the stored initials call z, for characters they skip); ASCII letters and digits
// as themselves. A polyphone whose stored letter is one of its readings keeps that letter, so
// the count leaves out what depends on context (长 in 长大): it is a lower bound.
#include <unicode/utf8.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "bank/question_bank.h"
#include "initials/initials.h"
#include "initials/reading_initials.h"
#include "search/index/bank_index.h"
#include "search/index/text_fold.h"
#include "search/queries/search_dispatch.h"

namespace {

std::string NaturalInitials(std::string_view question) {
    std::string natural;
    const std::string folded = vorn::FoldText(question);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(folded.data());
    const auto length = static_cast<std::int32_t>(folded.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            natural.push_back(static_cast<char>(c));
            continue;
        }
        const std::string_view readings = vorn::ReadingInitials(static_cast<char32_t>(c));
        if (readings.empty()) continue;
        const std::string stored = vorn::CharToInitial(static_cast<char32_t>(c));
        const bool storedReads =
            !stored.empty() &&
            readings.find(static_cast<char>(std::tolower(stored[0]))) != std::string_view::npos;
        natural.push_back(storedReads ? static_cast<char>(std::tolower(stored[0])) : readings[0]);
    }
    return natural;
}

bool Finds(const vorn::BankIndex& index, vorn::RowNumber row, const std::string& query,
           bool allReadings) {
    vorn::SearchState state;
    state.PinyinMode = true;
    state.AllReadings = allReadings;
    state.settings.PinyinMinLen = 1;
    state.queryBox = query;
    vorn::SearchDispatch(index, state);
    const auto& rows = state.lists.List1;
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace

int main(int argc, char** argv) {
    const bool list = argc == 3 && std::string_view(argv[1]) == "--list";
    if (argc != 2 && !list) {
        std::cerr << "usage: vorn-readings-gain [--list] BANK\n";
        return 2;
    }
    vorn::QuestionBank bank;
    std::string status;
    if (!vorn::LoadData(argv[argc - 1], bank, status)) {
        std::cerr << status << '\n';
        return 1;
    }
    const vorn::BankIndex index(bank);
    std::size_t gained = 0;
    for (vorn::RowNumber row = 1; row <= bank.QuestionCount(); ++row) {
        const std::string natural = NaturalInitials(bank.Questions(row));
        if (natural.empty()) continue;
        if (Finds(index, row, natural, false) || !Finds(index, row, natural, true)) {
            continue;
        }
        ++gained;
        if (list) {
            std::cout << bank.Questions(row) << '\t' << bank.Initials(row) << '\t' << natural
                      << '\n';
        }
    }
    std::cout << "questions=" << bank.QuestionCount() << " found_only_by_all_readings=" << gained
              << '\n';
    return 0;
}
