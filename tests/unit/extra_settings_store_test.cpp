#include "bank/extra_settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// A UTF-8 byte-order mark, as some editors put before the text.
const std::string kBom = "\xEF\xBB\xBF";

ExtraSettings WithReadings(int allReadings) {
    ExtraSettings settings;
    settings.AllReadings = allReadings;
    return settings;
}

TEST(ExtraSettings, DefaultsWithoutAFileAndWritesNothing) {
    TempFolder folder;
    EXPECT_EQ(LoadExtraSettings(folder.Path("vorn-extra.ini")), WithReadings(1));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("vorn-extra.ini")));
    std::filesystem::create_directory(folder.Path("vorn-extra.ini"));
    EXPECT_EQ(LoadExtraSettings(folder.Path("vorn-extra.ini")), WithReadings(1));
}

TEST(ExtraSettings, EachFieldFallsBackToItsDefaultOnItsOwn) {
    struct Case {
        std::string content;
        int allReadings;
    };
    const Case cases[] = {
        {"0\r\n", 0},
        {"1\r\n", 1},
        {"\"0\"\r\n", 0},
        {"+0.0\r\n", 0},
        {"", 1},
        {"2\r\n", 1},
        {"-1\r\n", 1},
        {"abc\r\n", 1},
        {"0,7,9\r\n", 0},
        {"\xFF\xFE\r\n", 1},
        // A UTF-8 byte-order mark before the first field is no part of it.
        {kBom + "0\r\n", 0},
        {kBom + "\"0\"\r\n", 0},
        {kBom, 1},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("vorn-extra.ini", c.content);
        EXPECT_EQ(LoadExtraSettings(path), WithReadings(c.allReadings)) << c.content;
    }
}

// The record is replaced whole, and vorn.ini beside it is left as it was.
TEST(ExtraSettings, SavesItsOwnRecordBesideVornIni) {
    TempFolder folder;
    folder.Write("vorn.ini", "2,4,16,8,1,1\r\n");
    folder.Write("vorn-extra.ini", "an older and much longer content\r\n");
    ASSERT_TRUE(SaveExtraSettings(WithReadings(0), folder.Path("vorn-extra.ini")));
    EXPECT_EQ(folder.Read("vorn-extra.ini"), "0,0,1,0,0,0,0\r\n");
    EXPECT_EQ(LoadExtraSettings(folder.Path("vorn-extra.ini")), WithReadings(0));
    ASSERT_TRUE(SaveExtraSettings(ExtraSettings(), folder.Path("vorn-extra.ini")));
    EXPECT_EQ(folder.Read("vorn-extra.ini"), "1,0,1,0,0,0,0\r\n");
    EXPECT_EQ(folder.Read("vorn.ini"), "2,4,16,8,1,1\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.Path(""))) {
        ++files;
    }
    EXPECT_EQ(files, 2);
    EXPECT_FALSE(SaveExtraSettings(ExtraSettings(), folder.Path("no/such/vorn-extra.ini")));
}

// The screen reading fields came later: a file of one field still loads, and each of them is
// read, or falls back to its default, on its own.
TEST(ExtraSettings, ScreenReadingFieldsFollowTheFirst) {
    struct Case {
        std::string content;
        ExtraSettings expected;
    };
    const Case cases[] = {
        {"0\r\n", WithReadings(0)},
        {"1,1,0,10,20,300,40\r\n", {1, 1, 0, 10, 20, 300, 40}},
        {"0,2,-1,-5,20,70000,x\r\n", {0, 0, 1, 0, 20, 0, 0}},
        {"1,1\r\n", {1, 1, 1, 0, 0, 0, 0}},
        {kBom + "0,1,0,10,20,300,40\r\n", {0, 1, 0, 10, 20, 300, 40}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("vorn-extra.ini", c.content);
        EXPECT_EQ(LoadExtraSettings(path), c.expected) << c.content;
    }
    TempFolder folder;
    const ExtraSettings chosen{0, 1, 0, 1920, 0, 640, 90};
    ASSERT_TRUE(SaveExtraSettings(chosen, folder.Path("vorn-extra.ini")));
    EXPECT_EQ(folder.Read("vorn-extra.ini"), "0,1,0,1920,0,640,90\r\n");
    EXPECT_EQ(LoadExtraSettings(folder.Path("vorn-extra.ini")), chosen);
}

}  // namespace
}  // namespace vorn
