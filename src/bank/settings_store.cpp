/*
 * Binds Settings to the generic field engine: one table, kFields, gives the file order and range
 * of the six members, and comparing, loading and saving all walk it.
 */
#include "bank/settings_store.h"

#include "platform/file_io.h"

namespace vorn {
namespace {

// File order.
constexpr SettingField<Settings> kFields[] = {
    {&Settings::KeywordMinLen, kKeywordMinLenRange}, {&Settings::PinyinMinLen, kPinyinMinLenRange},
    {&Settings::QuestionFontSize, kFontSizeRange},   {&Settings::AnswerFontSize, kFontSizeRange},
    {&Settings::EnterClears, kSwitchRange},          {&Settings::AnswerLeft, kSwitchRange},
};

}  // namespace

bool Settings::operator==(const Settings& other) const {
    return SameSettings(*this, other, kFields);
}

bool SettingsFileExists(const std::string& path) { return IsRegularFile(path); }

// Reordering kFields changes which stored field feeds which member, so existing files would load
// differently.
Settings LoadSettings(const std::string& path) { return LoadSettingFields(path, kFields); }

bool SaveSettings(const Settings& settings, const std::string& path) {
    return SaveSettingFields(settings, path, kFields);
}

}  // namespace vorn
