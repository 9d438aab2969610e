// Saving the settings through symbolic links and over files with their own permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bank/settings_store.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// Saving through a symbolic link rewrites the file it leads to, and keeps that file's mode.
TEST(Settings, SaveKeepsLinksAndPermissionBits) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it names
        const char* saved;                                       // the name saved under
        const char* real;                                        // the file that gets the content
        mode_t oldMode;                                          // 0: no file there before
        mode_t expectedMode;
    };
    const Case cases[] = {
        {"plain file keeps its mode", {}, "vorn.ini", "vorn.ini", 0640, 0640},
        {"new file", {}, "vorn.ini", "vorn.ini", 0, 0644},
        {"link to a file", {{"vorn.ini", "real.ini"}}, "vorn.ini", "real.ini", 0600, 0600},
        {"chain of relative links into a folder",
         {{"vorn.ini", "sub/middle.ini"}, {"sub/middle.ini", "../data/real.ini"}},
         "vorn.ini",
         "data/real.ini",
         0604,
         0604},
        {"dangling link", {{"vorn.ini", "data/real.ini"}}, "vorn.ini", "data/real.ini", 0, 0644},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ::mkdir(folder.Path("sub").c_str(), 0755);
        ::mkdir(folder.Path("data").c_str(), 0755);
        if (c.oldMode != 0) {
            folder.Write(c.real, "5,10,8,16,0,0\r\n");
            ASSERT_EQ(::chmod(folder.Path(c.real).c_str(), c.oldMode), 0) << c.name;
        }
        for (const auto& [link, target] : c.links) {
            ASSERT_EQ(::symlink(target.c_str(), folder.Path(link).c_str()), 0) << c.name;
        }
        ASSERT_TRUE(SaveSettings(Settings{2, 4, 16, 8, 1, 1}, folder.Path(c.saved))) << c.name;

        EXPECT_EQ(folder.Read(c.real), "2,4,16,8,1,1\r\n") << c.name;
        struct stat info {};
        ASSERT_EQ(::lstat(folder.Path(c.real).c_str(), &info), 0) << c.name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
        EXPECT_EQ(info.st_mode & 07777, c.expectedMode) << c.name;
        for (const auto& [link, target] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(link))) << c.name << ": " << link;
            EXPECT_EQ(std::filesystem::read_symlink(folder.Path(link)).string(), target) << c.name;
        }
        // No temporary file is left beside the file that was rewritten.
        const std::filesystem::path real(folder.Path(c.real));
        for (const auto& entry : std::filesystem::directory_iterator(real.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind(real.filename().string() + ".", 0), 0u) << c.name << ": " << name;
        }
    }
}

TEST(Settings, LinkLoopIsRefusedAndLeftAlone) {
    TempFolder folder;
    ASSERT_EQ(::symlink("b.ini", folder.Path("vorn.ini").c_str()), 0);
    ASSERT_EQ(::symlink("vorn.ini", folder.Path("b.ini").c_str()), 0);
    EXPECT_FALSE(SaveSettings(Settings(), folder.Path("vorn.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("vorn.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("b.ini")));
}

}  // namespace
}  // namespace vorn
