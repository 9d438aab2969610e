// A merge's output named through a symbolic link is the file the link leads to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "care/bank_merge.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

TEST(MergeTarget, ALinkToAnInputIsThatInput) {
    TempFolder folder;
    const std::string a = folder.Write("a.dat", "\"q\",\"a\",\"q\"\r\n");
    const std::string b = folder.Write("b.dat", "\"r\",\"b\",\"r\"\r\n");
    ASSERT_EQ(::symlink(a.c_str(), folder.Path("link.dat").c_str()), 0);
    EXPECT_NE(MergeTargetProblem(folder.Path("link.dat"), {a, b}, false), "");
    EXPECT_EQ(MergeTargetProblem(folder.Path("link.dat"), {b}, false), "");
}

}  // namespace
}  // namespace vorn
