/*
 * Tests the single record of vorn.ini: the defaults 3,7,10,10,0,0 when no regular file is there,
 * the per-field fallback when a field cannot be read or lies outside its range, the handling of a
 * UTF-8 byte-order mark, the exact bytes a save writes, and saves that fail without harming what
 * is there. Each test works in its own TempFolder, so no case sees another's file.
 */
#include "bank/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// A UTF-8 byte-order mark, as some editors put before the text.
const std::string kBom = "\xEF\xBB\xBF";

// Arguments follow the record's field order: keyword and initials minimum lengths, question and
// answer font sizes, then the two 0/1 flags.
Settings Make(int k, int p, int q, int a, int e, int l) { return {k, p, q, a, e, l}; }

TEST(Settings, DefaultsWithoutAFile) {
    TempFolder folder;
    EXPECT_FALSE(SettingsFileExists(folder.Path("vorn.ini")));
    EXPECT_EQ(LoadSettings(folder.Path("vorn.ini")), Make(3, 7, 10, 10, 0, 0));
    // Loading a missing file returns the defaults without creating the file.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("vorn.ini")));
}

TEST(Settings, FolderOfThatNameIsNoSettingsFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("vorn.ini"));
    EXPECT_FALSE(SettingsFileExists(folder.Path("vorn.ini")));
    // A folder at the path counts as no file, so the load gives the defaults.
    EXPECT_EQ(LoadSettings(folder.Path("vorn.ini")), Settings());
}

// One field's bad value costs only that field: in "-1,99999999999999999999,2.5,12.0,2,1" the first
// three and the fifth are refused, "12.0" loads as 12 and the last field as 1. Quotes and spaces
// around a number are accepted; a mark is skipped only once and only before the first field, so a
// second one spoils the first field and one after a comma spoils the second.
TEST(Settings, EachFieldFallsBackToItsDefaultOnItsOwn) {
    struct Case {
        std::string content;
        Settings expected;
    };
    const Case cases[] = {
        {"2,4,16,8,1,1\r\n", Make(2, 4, 16, 8, 1, 1)},
        {"5,10,8,16,0,0", Make(5, 10, 8, 16, 0, 0)},
        {"", Make(3, 7, 10, 10, 0, 0)},
        {"4,9\r\n", Make(4, 9, 10, 10, 0, 0)},
        {"abc,def,ghi,jkl,mno,pqr\r\n", Make(3, 7, 10, 10, 0, 0)},
        {"-1,99999999999999999999,2.5,12.0,2,1\r\n", Make(3, 7, 10, 12, 0, 1)},
        {"1,11,7,17,-1,5\r\n", Make(3, 7, 10, 10, 0, 0)},
        {"\"4\",\"8\",\"9\",\"11\",\"1\",\"0\"\r\n", Make(4, 8, 9, 11, 1, 0)},
        {"\xFF\xFE,\x01\r\n\r\n", Make(3, 7, 10, 10, 0, 0)},
        {" 2 , 5 ,12,14,1,0\n", Make(2, 5, 12, 14, 1, 0)},
        // A UTF-8 byte-order mark, as editors may write one, is no part of the first field; one
        // anywhere else is.
        {kBom + "2,4,16,8,1,1\r\n", Make(2, 4, 16, 8, 1, 1)},
        {kBom + "\"4\",\"8\",\"9\",\"11\",\"1\",\"0\"\r\n", Make(4, 8, 9, 11, 1, 0)},
        {kBom, Make(3, 7, 10, 10, 0, 0)},
        {"2," + kBom + "4,16,8,1,1\r\n", Make(2, 7, 16, 8, 1, 1)},
        {kBom + kBom + "2,4,16,8,1,1\r\n", Make(3, 4, 16, 8, 1, 1)},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("vorn.ini", c.content);
        // Any regular file counts as present, even an empty or unreadable one.
        EXPECT_TRUE(SettingsFileExists(path));
        EXPECT_EQ(LoadSettings(path), c.expected) << c.content;
    }
}

TEST(Settings, SavesTheExactRecordAndReadsItBack) {
    TempFolder folder;
    const std::string path = folder.Path("vorn.ini");
    ASSERT_TRUE(SaveSettings(Settings(), path));
    EXPECT_EQ(folder.Read("vorn.ini"), "3,7,10,10,0,0\r\n");

    // The old content is longer than the new record, so this checks that none of its tail is left
    // behind.
    folder.Write("vorn.ini", "a much longer old content that must disappear entirely\r\n");
    ASSERT_TRUE(SaveSettings(Make(2, 4, 16, 8, 1, 1), path));
    EXPECT_EQ(folder.Read("vorn.ini"), "2,4,16,8,1,1\r\n");
    EXPECT_EQ(LoadSettings(path), Make(2, 4, 16, 8, 1, 1));

    // Settings read from a file with a byte-order mark are written back without one.
    folder.Write("vorn.ini", kBom + "5,10,8,16,0,1\r\n");
    ASSERT_TRUE(SaveSettings(LoadSettings(path), path));
    EXPECT_EQ(folder.Read("vorn.ini"), "5,10,8,16,0,1\r\n");

    // No temporary file is left beside it.
    int files = 0;
    // Only vorn.ini may be in the folder after these saves.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.Path(""))) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Settings, FailedSaveLeavesTheOldFile) {
    TempFolder folder;
    // A path under folders that do not exist fails to save; so does a path that is a non-empty
    // folder, which must still be there afterwards.
    EXPECT_FALSE(SaveSettings(Settings(), folder.Path("no/such/folder/vorn.ini")));
    std::filesystem::create_directories(folder.Path("vorn.ini/inside"));
    EXPECT_FALSE(SaveSettings(Settings(), folder.Path("vorn.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("vorn.ini")));
}

}  // namespace
}  // namespace vorn
