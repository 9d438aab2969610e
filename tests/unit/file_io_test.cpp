// The file layer on every system: whole-file reads, atomic rewrites, locked appends and file
// identities, on file names of every script a player's folder may hold.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

std::string ReadAll(const std::string& path) {
    HugeArray<char> bytes;
    if (!ReadWholeFile(path, bytes)) return "<unreadable>";
    return {bytes.data(), bytes.size()};
}

const char* const kNames[] = {"vorn.dat", "题库 中国的.dat", "😀 émoji.dat", "a b;c,d.dat"};

TEST(FileIo, RewritesAppendsAndReadsFilesOfAnyName) {
    for (const std::string name : kNames) {
        TempFolder folder;
        const std::string path = folder.Path(name);
        EXPECT_FALSE(IsRegularFile(path)) << name;
        EXPECT_FALSE(StampFile(path).exists) << name;

        ASSERT_TRUE(ReplaceFileAtomically(path, std::string("one\r\n\x1A\0two", 10))) << name;
        EXPECT_EQ(ReadAll(path), std::string("one\r\n\x1A\0two", 10)) << name;
        EXPECT_EQ(folder.Read(name), std::string("one\r\n\x1A\0two", 10)) << name;
        EXPECT_TRUE(IsRegularFile(path)) << name;

        {
            const FileWriteLock lock(path);
            ASSERT_TRUE(lock.IsHeld()) << name;
            EXPECT_TRUE(IsRegularFile(LockFilePath(path))) << name;
            ASSERT_TRUE(ReplaceFileAtomically(lock, path, "first\n")) << name;
            // The last byte is cut off and the appended bytes follow.
            EXPECT_EQ(AppendToFile(lock, path, 6, 5, " and second\n"), AppendResult::Appended)
                << name;
            // A size other than the file's is a change by someone else: nothing is written.
            EXPECT_EQ(AppendToFile(lock, path, 3, 3, "x"), AppendResult::Changed) << name;
        }
        EXPECT_FALSE(IsRegularFile(LockFilePath(path))) << name;
        EXPECT_FALSE(IsRegularFile(AppendNotePath(path))) << name;

        HugeArray<char> appended;
        ASSERT_TRUE(ReadAppendedFile(path, appended)) << name;
        EXPECT_EQ(std::string(appended.data(), appended.size()), "first and second\n") << name;
        const AppendedFileReading reading(path);
        ASSERT_TRUE(reading.IsOpen()) << name;
        EXPECT_EQ(reading.Size(), 17u) << name;
        std::string pieces;
        EXPECT_TRUE(reading.ReadInPieces(6, AppendedFileReading::kToTheEnd,
                                         [&](std::string_view bytes, bool) {
                                             pieces.append(bytes);
                                             return bytes.size();
                                         }))
            << name;
        EXPECT_EQ(pieces, "and second\n") << name;

        const FileStamp stamp = StampFile(path);
        EXPECT_TRUE(stamp.exists && stamp.regular && !stamp.folder) << name;
        EXPECT_EQ(stamp.size, 17) << name;
        EXPECT_TRUE(IsSameFile(path, folder.Path(name))) << name;
        EXPECT_FALSE(IsSameFile(path, folder.Write("other", "first and second\n"))) << name;
    }
}

TEST(FileIo, RefusesFoldersAndMissingFiles) {
    TempFolder folder;
    HugeArray<char> bytes;
    EXPECT_FALSE(ReadWholeFile(folder.Path("missing"), bytes));
    EXPECT_FALSE(ReadAppendedFile(folder.Path("missing"), bytes));
    EXPECT_FALSE(AppendedFileReading(folder.Path("missing")).IsOpen());
    EXPECT_FALSE(ReadWholeFile(folder.Path(""), bytes));
    EXPECT_FALSE(ReplaceFileAtomically(folder.Path(""), "x"));
    EXPECT_TRUE(StampFile(folder.Path("")).folder);
    EXPECT_FALSE(IsRegularFile(folder.Path("")));
}

// A file that another program holds open for a moment, to read it or to look at it, is still
// replaced: the rewrite waits for it rather than failing.
TEST(FileIo, ReplacesAFileHeldOpenForAMoment) {
    TempFolder folder;
    const std::string path = folder.Write("held.dat", "old\n");
    std::ifstream reader(std::filesystem::u8path(path), std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    std::thread closer([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        reader.close();
    });
    const bool replaced = ReplaceFileAtomically(path, "new\n");
    closer.join();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReadAll(path), "new\n");
}

}  // namespace
}  // namespace vorn
