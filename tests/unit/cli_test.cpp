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
    "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n42,,\"x\"\r\n\"中国的首都\",\"北京\","
    "\"zgdsd\"\r\n");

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
    EXPECT_EQ(
        loaded.out,
        "题库文件载入完成，可以开始答题。题目数量：3\n关键字长度3字符，拼音长度7字符(可调)。\n");
    EXPECT_EQ(RunCli(folder, {"load", "--bank", folder.Path("vorn.dat")}).status, 0);
}

TEST(Cli, DumpsEveryRowAsJson) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const CliRun dump = RunCli(folder, {"dump", "--json"});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(
        dump.out,
        "{\"status\": "
        "\"题库文件载入完成，可以开始答题。题目数量：3\\n关键字长度3字符，拼音长度7字符"
        "(可调)。\", \"count\": 3, \"questions\": [\"稀土矿在我国的：\", \"42\", \"中国的首都\"], "
        "\"answers\": [\"稀土\", \"\", \"北京\"], \"initials\": [\"xtkzwgd\", \"x\", "
        "\"zgdsd\"]}\n");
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

// Code page 936 stays the default for scripts; detection is asked for with a flag of its own.
TEST(Cli, ImportDetectsTheEncodingOnlyWhenAsked) {
    const std::string utf8 = "\"中国的首都\",\"北京\"\r\n";
    const std::string succeeded = "导入完成，新题库将在重新启动本程序后使用。\n";
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> flags;
        std::string out;
        bool readRight;  // false: UTF-8 read as code page 936, garbled
    };
    const Case cases[] = {
        {"UTF-8 detected",
         utf8,
         {"--detect-encoding"},
         "导入完成，新题库将在重新启动本程序后使用。\n（导入文件按 UTF-8 编码读取。）\n",
         true},
        {"code page 936 detected",
         EncodeCp936(utf8),
         {"--detect-encoding"},
         "导入完成，新题库将在重新启动本程序后使用。\n（导入文件按 GBK（代码页 936）编码读取。）\n",
         true},
        {"UTF-8 told", utf8, {"--utf8"}, succeeded, true},
        {"code page 936 by default", EncodeCp936(utf8), {}, succeeded, true},
        {"UTF-8 not detected by default", utf8, {}, succeeded, false},
    };
    const std::string bankRecord = EncodeCp936("\"中国的首都\",\"北京\",\"zgdsd\"\r\n");
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("list.txt", c.list);
        std::vector<std::string> args = {"import", "list.txt"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(folder.Read("vorn.dat") == bankRecord, c.readRight) << c.name;
    }
    TempFolder folder;
    folder.Write("list.txt", utf8);
    const CliRun both = RunCli(folder, {"import", "list.txt", "--utf8", "--detect-encoding"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(folder.Read("vorn.dat"), "");
}

TEST(Cli, WrongUsageExitsWithTwo) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"load", "extra"},
        {"load", "--bank"},
        {"dump"},
        {"import"},
        {"import", "a.txt", "b.txt"},
        {"load", "--unknown"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace vorn
