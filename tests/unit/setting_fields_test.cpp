/*
 * Checks, for each of the two settings files, that every field in its table is written at its own
 * position in the comma-separated record and read back, and that a value one step outside a
 * field's range falls back to that field's default without disturbing the others. SettingsFile
 * pairs a file's field table, in file order, with its load and save functions. RoundTripEveryField
 * drives them for every field, using Record to build the exact text the file must hold and Numbers
 * to read a Values object out in the same field order.
 */
#include "bank/setting_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/extra_settings_store.h"
#include "bank/settings_store.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// One settings file as its readers see it: its fields in file order and its load and save.
template <typename Values>
struct SettingsFile {
    const char* name;
    std::vector<SettingField<Values>> fields;
    Values (*load)(const std::string&);
    bool (*save)(const Values&, const std::string&);
};

// Joins the numbers with commas and ends the record with CRLF, so {3, 7} gives "3,7\r\n"; an empty
// list gives just "\r\n".
std::string Record(const std::vector<int>& numbers) {
    std::string record;
    for (int number : numbers) record += (record.empty() ? "" : ",") + std::to_string(number);
    return record + "\r\n";
}

template <typename Values>
std::vector<int> Numbers(const Values& values, const std::vector<SettingField<Values>>& fields) {
    std::vector<int> numbers;
    // Reads each field through its member pointer, in table order, so position i here is field i
    // of the record.
    for (const SettingField<Values>& field : fields) numbers.push_back(values.*field.member);
    return numbers;
}

// Every field at each end of its range is written in its place and read back; one step beyond
// either end is read as the default, and the other fields are untouched by it.
template <typename Values>
void RoundTripEveryField(const SettingsFile<Values>& file) {
    // A value-initialized Values supplies the defaults that the expected records start from.
    const std::vector<int> defaults = Numbers(Values(), file.fields);
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        const SettingField<Values>& field = file.fields[i];
        for (int value : {field.range.lowest, field.range.highest}) {
            TempFolder folder;
            Values chosen;
            chosen.*field.member = value;
            std::vector<int> expected = defaults;
            expected[i] = value;
            ASSERT_TRUE(file.save(chosen, folder.Path(file.name))) << file.name << " field " << i;
            EXPECT_EQ(folder.Read(file.name), Record(expected)) << file.name << " field " << i;
            EXPECT_EQ(file.load(folder.Path(file.name)), chosen) << file.name << " field " << i;
        }
        // Every other field is written at an in-range end that differs from its default, so a load
        // that ignored the file and returned defaults would fail; only field i is left at its
        // default in expected.
        for (int outside : {field.range.lowest - 1, field.range.highest + 1}) {
            TempFolder folder;
            std::vector<int> written = defaults;
            for (std::size_t j = 0; j < written.size(); ++j) {
                const SettingRange range = file.fields[j].range;
                // Lowest unless the default already is the lowest, then highest; a field whose
                // default is 0 with range 0..1 is written as 1.
                if (j != i) written[j] = written[j] == range.lowest ? range.highest : range.lowest;
            }
            Values expected;
            for (std::size_t j = 0; j < written.size(); ++j) {
                if (j != i) expected.*file.fields[j].member = written[j];
            }
            // Only now is field i set out of range, after expected was built with field i still at
            // its default.
            written[i] = outside;
            const std::string path = folder.Write(file.name, Record(written));
            EXPECT_EQ(file.load(path), expected) << file.name << " field " << i << " = " << outside;
        }
    }
}

// Ranges are inclusive; KeywordMinLen 2..5 means 1 and 6 are written and must load as the default.
TEST(SettingFields, EveryFieldOfVornIniRoundTrips) {
    RoundTripEveryField(SettingsFile<Settings>{
        "vorn.ini",
        {{&Settings::KeywordMinLen, {2, 5}},
         {&Settings::PinyinMinLen, {4, 10}},
         {&Settings::QuestionFontSize, {8, 16}},
         {&Settings::AnswerFontSize, {8, 16}},
         {&Settings::EnterClears, {0, 1}},
         {&Settings::AnswerLeft, {0, 1}}},
        [](const std::string& path) { return LoadSettings(path); },
        [](const Settings& values, const std::string& path) { return SaveSettings(values, path); },
    });
}

// The four area fields run up to 65536, so 65537 and -1 are the values that must be refused.
TEST(SettingFields, EveryFieldOfTheExtraFileRoundTrips) {
    RoundTripEveryField(SettingsFile<ExtraSettings>{
        "vorn-extra.ini",
        {{&ExtraSettings::AllReadings, {0, 1}},
         {&ExtraSettings::ReadScreen, {0, 1}},
         {&ExtraSettings::AnswerFloat, {0, 1}},
         {&ExtraSettings::AreaLeft, {0, 65536}},
         {&ExtraSettings::AreaTop, {0, 65536}},
         {&ExtraSettings::AreaWidth, {0, 65536}},
         {&ExtraSettings::AreaHeight, {0, 65536}}},
        [](const std::string& path) { return LoadExtraSettings(path); },
        [](const ExtraSettings& values, const std::string& path) {
            return SaveExtraSettings(values, path);
        },
    });
}

}  // namespace
}  // namespace vorn
