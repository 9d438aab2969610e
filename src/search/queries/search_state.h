// What the searches read and write: the main window's query box, mode flags, the two settings
// the searches need and the result lists. The main window owns one; vorn-cli and the tests drive
// their own.
#pragma once

#include <string>

#include "bank/settings_store.h"
#include "search/queries/keyword_scans.h"
#include "search/queries/result_lists.h"

namespace vorn {

// How long the query must be before each mode searches; the other settings stay with the window.
struct SearchSettings {
    int KeywordMinLen = Settings{}.KeywordMinLen;
    int PinyinMinLen = Settings{}.PinyinMinLen;

    SearchSettings() = default;
    // Taken from the player's settings as loaded, so settings can be assigned as they are.
    SearchSettings(const Settings& settings)  // NOLINT(google-explicit-constructor)
        : KeywordMinLen(settings.KeywordMinLen), PinyinMinLen(settings.PinyinMinLen) {}
};

struct SearchState {
    std::string queryBox;           // the text of the query box Text1, UTF-8
    std::string Query;              // the copy of the query the last search worked on
    int LastQueryLen = 0;           // query box length, in UTF-16 units, after the last run
    bool PinyinMode = false;        // initials search selected
    bool MultipleKeywords = false;  // the multiple-keywords box is ticked
    bool AllReadings = false;       // initials search also follows every reading of a character
    SearchSettings settings;
    ResultLists lists;
    KeywordScans keywordScans;  // what the keyword searches of this run of typing found
};

// True when a query of that length, in UTF-16 units, is long enough for the ticked mode to search.
inline bool LongEnoughToSearch(const SearchState& state, int queryLength) {
    const SearchSettings& settings = state.settings;
    return queryLength >= (state.PinyinMode ? settings.PinyinMinLen : settings.KeywordMinLen);
}

}  // namespace vorn
