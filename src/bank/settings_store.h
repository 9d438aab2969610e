// The six user settings and their file vorn.ini, a one-record record file.
#pragma once

#include <string>

#include "bank/setting_fields.h"

namespace vorn {

inline constexpr char kSettingsFileName[] = "vorn.ini";

struct Settings {
    int KeywordMinLen = 3;
    int PinyinMinLen = 7;
    int QuestionFontSize = 10;
    int AnswerFontSize = 10;
    int EnterClears = 0;
    int AnswerLeft = 0;

    bool operator==(const Settings& other) const;
};

// What the settings dialog offers and what loading accepts.
inline constexpr SettingRange kKeywordMinLenRange{2, 5};
inline constexpr SettingRange kPinyinMinLenRange{4, 10};
inline constexpr SettingRange kFontSizeRange{8, 16};
inline constexpr SettingRange kSwitchRange{0, 1};  // EnterClears and AnswerLeft: off or on

// True when an ordinary file of that name exists (a folder of that name does not count).
bool SettingsFileExists(const std::string& path = kSettingsFileName);

// The stored settings, or the defaults without a file. A field that is missing, not a whole
// number, or outside the values the settings dialog offers falls back to its default.
Settings LoadSettings(const std::string& path = kSettingsFileName);

// Writes the six values as one record, replacing the file atomically. False on failure, with
// the old file left as it was.
bool SaveSettings(const Settings& settings, const std::string& path = kSettingsFileName);

}  // namespace vorn
