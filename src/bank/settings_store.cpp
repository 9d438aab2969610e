#include "bank/settings_store.h"

#include <string_view>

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

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool Settings::operator==(const Settings& other) const {
    for (const SettingField& field : kFields) {
        if (this->*field.member != other.*field.member) return false;
    }
    return true;
}

bool SettingsFileExists(const std::string& path) { return IsRegularFile(path); }

std::vector<FieldValue> ReadSettingsFields(const std::string& path, std::size_t count) {
    std::vector<FieldValue> fields(count);
    HugeArray<char> bytes;
    if (!IsRegularFile(path) || !ReadWholeFile(path, bytes)) return fields;
    std::string_view record(bytes.data(), bytes.size());
    if (record.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        record.remove_prefix(kUtf8ByteOrderMark.size());
    }
    RecordReader(record).ReadFields(count, fields);
    return fields;
}

Settings LoadSettings(const std::string& path) {
    Settings settings;
    const std::vector<FieldValue> fields = ReadSettingsFields(path, kFieldCount);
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
