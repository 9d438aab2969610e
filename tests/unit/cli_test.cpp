#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

struct CliRun {
    int status;
    std::string out;
};

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs vorn-cli in folder with the arguments and optional standard input.
CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
           const std::string& input = "") {
    std::string command = "cd " + Quote(folder.Path("")) + " && " + Quote(VORN_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " < " + Quote(folder.Write("stdin.txt", input)) + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    CliRun run{-1, {}};
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kBank = EncodeCp936(
    "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n42,,\"x\"\r\n\"中国的首都\",\"北京\",\"zgdsd\"\r\n");

TEST(Cli, PrintsInitials) {
    TempFolder folder;
    EXPECT_EQ(RunCli(folder, {"initials", "稀土矿在我国的：", "地图NPC"}).out, "xtkzwgd\ndtNPC\n");
    const CliRun piped = RunCli(folder, {"initials"}, "12个\r\n学习\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "12g\nx\n");
}

TEST(Cli, LoadsTheBankInTheCurrentFolderOrTheOneNamed) {
    TempFolder folder;
    const CliRun missing = RunCli(folder, {"load"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "无法读取题库文件，请重新下载并安装本软件！\n");

    folder.Write("vorn.dat", kBank);
    const CliRun loaded = RunCli(folder, {"load"});
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.out, "题库文件载入完成，可以开始答题。题目数量：3\n关键字长度3字符，拼音长度7字符(可调)。\n");
    EXPECT_EQ(RunCli(folder, {"load", "--bank", folder.Path("vorn.dat")}).status, 0);
}

TEST(Cli, DumpsEveryRowAsJson) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const CliRun dump = RunCli(folder, {"dump", "--json"});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out,
              "{\"status\": \"题库文件载入完成，可以开始答题。题目数量：3\\n关键字长度3字符，拼音长度7字符"
              "(可调)。\", \"count\": 3, \"questions\": [\"稀土矿在我国的：\", \"42\", \"中国的首都\"], "
              "\"answers\": [\"稀土\", \"\", \"北京\"], \"initials\": [\"xtkzwgd\", \"x\", \"zgdsd\"]}\n");
}

TEST(Cli, ImportsAndReportsLikeTheDialog) {
    TempFolder folder;
    folder.Write("list.txt", EncodeCp936("\"中国的首都\",\"北京\"\r\n"));
    const CliRun ok = RunCli(folder, {"import", "list.txt"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "导入完成，新题库将在重新启动本程序后使用。\n");
    EXPECT_EQ(folder.Read("vorn.dat"), EncodeCp936("\"中国的首都\",\"北京\",\"zgdsd\"\r\n"));

    folder.Write("cut.txt", "\"q\"\r\n");
    const CliRun failed = RunCli(folder, {"import", "cut.txt", "--bank", "other.dat"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "导入文件出错，请检查文件是否存在，内部格式是否正确！\n");
}

// 长 in 长大 is read zhǎng, though the stored initials say c: initials search follows every
// reading unless vorn-extra.ini or --readings says stored.
TEST(Cli, SearchFollowsTheReadingsSettingUnlessTold) {
    struct Case {
        const char* extraFile;  // nullptr: none
        std::vector<std::string> options;
        int status;
        std::string out;
    };
    const std::string found = "小孩长大以后\t长大\n";
    const Case cases[] = {
        {nullptr, {}, 0, found},
        {"0\r\n", {}, 0, ""},
        {"1\r\n", {}, 0, found},
        {"0\r\n", {"--readings", "all"}, 0, found},
        {nullptr, {"--readings", "stored"}, 0, ""},
        {nullptr, {"--readings", "some"}, 2, ""},
        {nullptr, {"--readings"}, 2, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("vorn.dat", EncodeCp936("\"小孩长大以后\",\"长大\",\"xhcdyh\"\r\n"));
        if (c.extraFile != nullptr) folder.Write("vorn-extra.ini", c.extraFile);
        std::vector<std::string> args = {"search", "--initials", "--pinyin-min", "4"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("xhzd");
        const std::string label =
            std::string(c.extraFile ? c.extraFile : "-") + " " + std::to_string(c.options.size());
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, c.status) << label;
        EXPECT_EQ(run.out, c.out) << label;
        // The stored initials find it whichever rule is on.
        args.back() = "xhcd";
        if (c.status == 0) {
            EXPECT_EQ(RunCli(folder, args).out, found) << label;
        }
    }
}

// Following every reading changes only the search: an import still writes the initials every
// other copy of the program computes, 长 as c and 选 as nothing.
TEST(Cli, ImportWritesTheStoredInitialsWhateverTheReadingsSetting) {
    for (const char* extraFile : {"1\r\n", "0\r\n"}) {
        TempFolder folder;
        folder.Write("vorn-extra.ini", extraFile);
        folder.Write("list.txt",
                     EncodeCp936("\"小孩长大以后\",\"x\"\r\n\"以下选项中正确的是\",\"y\"\r\n"));
        ASSERT_EQ(RunCli(folder, {"import", "list.txt"}).status, 0);
        EXPECT_EQ(folder.Read("vorn.dat"),
                  EncodeCp936("\"小孩长大以后\",\"x\",\"xhcdyh\"\r\n"
                              "\"以下选项中正确的是\",\"y\",\"yxxzzqds\"\r\n"))
            << extraFile;
    }
}

TEST(Cli, WrongUsageExitsWithTwo) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"load", "extra"}, {"load", "--bank"}, {"dump"},
        {"import"}, {"import", "a.txt", "b.txt"}, {"load", "--unknown"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace vorn
