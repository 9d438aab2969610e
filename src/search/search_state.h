// What the searches read and write: the main window's query box, mode flags, settings and
// result lists. The main window owns one; vorn-cli and the tests drive their own.
#pragma once

#include <string>

#include "bank/settings_store.h"
#include "search/result_lists.h"

namespace vorn {

struct SearchState {
    std::string queryBox;           // the text of the query box Text1, UTF-8
    std::string Query;              // the copy of the query the last search worked on
    int LastQueryLen = 0;           // query box length, in UTF-16 units, after the last run
    bool PinyinMode = false;        // initials search selected
    bool MultipleKeywords = false;  // the multiple-keywords box is ticked
    bool AllReadings = false;       // initials search also follows every reading of a character
    Settings settings;
    ResultLists lists;
};

}  // namespace vorn
