// One engine for the settings files: each file is a table of whole-number fields in file
// order, each field a member of its settings struct with the values it may hold. Loading,
// saving and comparing are written once here, so that the files cannot drift apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bank/field_value.h"

namespace vorn {

// The whole numbers a setting may hold, lowest to highest.
struct SettingRange {
    int lowest;
    int highest;
};

template <typename Values>
struct SettingField {
    int Values::*member;
    SettingRange range;
};

// The first count fields of the settings file at path, empty without a file. A UTF-8 byte-order
// mark, which some editors put first, is no part of the first field.
std::vector<FieldValue> ReadSettingsFields(const std::string& path, std::size_t count);

// The whole number a field holds, when it holds one within range.
bool SettingValueInRange(const FieldValue& field, SettingRange range, int& value);

// Writes the numbers as one record, replacing the file atomically. False on failure, with the
// old file left as it was.
bool SaveSettingsRecord(const std::string& path, const std::vector<int>& numbers);

template <typename Values, std::size_t Count>
bool SameSettings(const Values& one, const Values& other,
                  const SettingField<Values> (&fields)[Count]) {
    for (const SettingField<Values>& field : fields) {
        if (one.*field.member != other.*field.member) return false;
    }
    return true;
}

// The stored values, or the defaults without a file; a field that is missing, not a whole
// number, or outside its range keeps its default.
template <typename Values, std::size_t Count>
Values LoadSettingFields(const std::string& path, const SettingField<Values> (&fields)[Count]) {
    Values values;
    const std::vector<FieldValue> read = ReadSettingsFields(path, Count);
    for (std::size_t i = 0; i < Count; ++i) {
        int value = 0;
        if (SettingValueInRange(read[i], fields[i].range, value)) values.*fields[i].member = value;
    }
    return values;
}

template <typename Values, std::size_t Count>
bool SaveSettingFields(const Values& values, const std::string& path,
                       const SettingField<Values> (&fields)[Count]) {
    std::vector<int> numbers;
    numbers.reserve(Count);
    for (const SettingField<Values>& field : fields) numbers.push_back(values.*field.member);
    return SaveSettingsRecord(path, numbers);
}

}  // namespace vorn
