#include "bank/settings_store.h"

#include <vector>

#include "bank/field_value.h"
#include "bank/record_file.h"
#include "platform/file_io.h"

namespace vorn {
namespace {

struct SettingField {
    int Settings::*member;
    SettingRange range;
};

// File order.
constexpr SettingField kFields[] = {
    {&Settings::KeywordMinLen, kKeywordMinLenRange}, {&Settings::PinyinMinLen, kPinyinMinLenRange},
    {&Settings::QuestionFontSize, kFontSizeRange},   {&Settings::AnswerFontSize, kFontSizeRange},
    {&Settings::EnterClears, kSwitchRange},          {&Settings::AnswerLeft, kSwitchRange},
};
constexpr std::size_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

}  // namespace

bool Settings::operator==(const Settings& other) const {
    for (const SettingField& field : kFields) {
        if (this->*field.member != other.*field.member) return false;
    }
    return true;
}

bool SettingsFileExists(const std::string& path) { return IsRegularFile(path); }

Settings LoadSettings(const std::string& path) {
    Settings settings;
    HugeArray<char> bytes;
    if (!SettingsFileExists(path) || !ReadWholeFile(path, bytes)) return settings;
    RecordReader reader({bytes.data(), bytes.size()});
    std::vector<FieldValue> fields;
    reader.ReadFields(kFieldCount, fields);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        int value = 0;
        if (ParseWholeNumber(fields[i].text, value) && value >= kFields[i].range.lowest &&
            value <= kFields[i].range.highest) {
            settings.*kFields[i].member = value;
        }
    }
    return settings;
}

bool SaveSettings(const Settings& settings, const std::string& path) {
    std::vector<FieldValue> fields;
    for (const SettingField& field : kFields) {
        fields.push_back({FieldValue::Kind::Number, std::to_string(settings.*field.member)});
    }
    return ReplaceFileAtomically(path, FormatRecord(fields));
}

}  // namespace vorn
