#include "bank/extra_settings_store.h"

#include "bank/setting_fields.h"

namespace vorn {
namespace {

constexpr SettingRange kOnOff{0, 1};
// Far beyond any desktop; a larger number is a damaged file.
constexpr SettingRange kPixels{0, 1 << 16};

// File order; fields of later features are added at the end, so older files still load.
constexpr SettingField<ExtraSettings> kFields[] = {
    {&ExtraSettings::AllReadings, kOnOff}, {&ExtraSettings::ReadScreen, kOnOff},
    {&ExtraSettings::AnswerFloat, kOnOff}, {&ExtraSettings::AreaLeft, kPixels},
    {&ExtraSettings::AreaTop, kPixels},    {&ExtraSettings::AreaWidth, kPixels},
    {&ExtraSettings::AreaHeight, kPixels},
};

}  // namespace

bool ExtraSettings::operator==(const ExtraSettings& other) const {
    return SameSettings(*this, other, kFields);
}

ExtraSettings LoadExtraSettings(const std::string& path) {
    return LoadSettingFields(path, kFields);
}

bool SaveExtraSettings(const ExtraSettings& settings, const std::string& path) {
    return SaveSettingFields(settings, path, kFields);
}

}  // namespace vorn
