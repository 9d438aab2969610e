#include "bank/extra_settings_store.h"

#include <vector>

#include "bank/record_file.h"
#include "bank/settings_store.h"
#include "platform/file_io.h"

namespace vorn {
namespace {

struct ExtraField {
    int ExtraSettings::*member;
    int lowest;
    int highest;
};

// Far beyond any desktop; a larger number is a damaged file.
constexpr int kMostPixels = 1 << 16;

// File order; fields of later features are added at the end, so older files still load.
constexpr ExtraField kFields[] = {
    {&ExtraSettings::AllReadings, 0, 1},          {&ExtraSettings::ReadScreen, 0, 1},
    {&ExtraSettings::AnswerFloat, 0, 1},          {&ExtraSettings::AreaLeft, 0, kMostPixels},
    {&ExtraSettings::AreaTop, 0, kMostPixels},    {&ExtraSettings::AreaWidth, 0, kMostPixels},
    {&ExtraSettings::AreaHeight, 0, kMostPixels},
};
constexpr std::size_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

}  // namespace

bool ExtraSettings::operator==(const ExtraSettings& other) const {
    for (const ExtraField& field : kFields) {
        if (this->*field.member != other.*field.member) return false;
    }
    return true;
}

ExtraSettings LoadExtraSettings(const std::string& path) {
    ExtraSettings settings;
    const std::vector<FieldValue> fields = ReadSettingsFields(path, kFieldCount);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        int value = 0;
        if (ParseWholeNumber(fields[i].text, value) && value >= kFields[i].lowest &&
            value <= kFields[i].highest) {
            settings.*kFields[i].member = value;
        }
    }
    return settings;
}

bool SaveExtraSettings(const ExtraSettings& settings, const std::string& path) {
    std::vector<FieldValue> fields;
    for (const ExtraField& field : kFields) {
        fields.push_back({FieldValue::Kind::Number, std::to_string(settings.*field.member)});
    }
    return ReplaceFileAtomically(path, FormatRecord(fields));
}

}  // namespace vorn
