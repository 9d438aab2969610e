/*
 * Backs the settings templates. A settings file is read as one record of count fields, each field
 * is checked against its range, and numbers are written back as a single record of bare numbers
 * that replaces the file.
 */
#include "bank/setting_fields.h"

#include <string_view>

#include "bank/record_file.h"
#include "platform/file_io.h"

namespace vorn {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::vector<FieldValue> ReadSettingsFields(const std::string& path, std::size_t count) {
    // The vector is sized up front, so a missing or unreadable file yields count empty fields and
    // callers can index every one of them.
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

bool SettingValueInRange(const FieldValue& field, SettingRange range, int& value) {
    int number = 0;
    // A failed parse or a number outside lowest..highest leaves value untouched, so the caller's
    // default stays.
    if (!ParseWholeNumber(field.text, number) || number < range.lowest || number > range.highest) {
        return false;
    }
    value = number;
    return true;
}

bool SaveSettingsRecord(const std::string& path, const std::vector<int>& numbers) {
    std::vector<FieldValue> fields;
    fields.reserve(numbers.size());
    for (int number : numbers) fields.push_back({FieldValue::Kind::Number, std::to_string(number)});
    return ReplaceFileAtomically(path, FormatRecord(fields));
}

}  // namespace vorn
