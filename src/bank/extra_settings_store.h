// The settings of the features added to the program, kept beside vorn.ini in a file of their own
// so that vorn.ini keeps its six fields: a one-record record file, read and written as vorn.ini
// is (field by field defaults, a temporary file renamed over the old one).
#pragma once

#include <string>

namespace vorn {

inline constexpr char kExtraSettingsFileName[] = "vorn-extra.ini";

struct ExtraSettings {
    int AllReadings = 1;  // 1: initials search follows every reading of a character
    int ReadScreen = 0;   // 1: the question area of the screen is watched and read
    int AnswerFloat = 1;  // 1: the answer found by reading also shows beside the area
    // The question area on the desktop, in pixels; none while its width or height is 0.
    int AreaLeft = 0;
    int AreaTop = 0;
    int AreaWidth = 0;
    int AreaHeight = 0;

    bool operator==(const ExtraSettings& other) const;
};

// The stored values, or the defaults without a file; a field that is missing, not a whole
// number, or outside its values falls back to its default.
ExtraSettings LoadExtraSettings(const std::string& path = kExtraSettingsFileName);

// Writes the values as one record, replacing the file atomically. False on failure, with the
// old file left as it was.
bool SaveExtraSettings(const ExtraSettings& settings,
                       const std::string& path = kExtraSettingsFileName);

}  // namespace vorn
