// Imports that vorn-cli refuses whole, or appends after a bank's unfinished last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "numbered_records.h"
#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::CliRun;
using testing::ListRecord;
using testing::NumberedBank;
using testing::RunCli;
using testing::TempFolder;

// A list whose lines are not all in the encoding it is read in is refused whole, naming its first
// line that is not.
TEST(BankWriters, AListOfMixedEncodingsIsRefusedNamingTheFirstBadLine) {
    const std::string gbk = EncodeCp936("\"中国的首都\",\"北京\"\r\n");
    const std::string utf8 = "\"稀土矿在我国的：\",\"稀土\"\r\n";
    const std::string ascii = "\"Q1\",\"A1\"\r\n";
    struct Case {
        const char* name;
        std::string list;
        const char* option;  // nullptr: the default, code page 936
        std::string message;
    };
    const Case cases[] = {
        {"UTF-8 after code page 936", ascii + gbk + utf8 + gbk, nullptr,
         "line 3: not code page 936 (GBK) text"},
        {"UTF-8 after code page 936, detected", ascii + gbk + utf8 + gbk, "--detect-encoding",
         "line 3: not code page 936 (GBK) text"},
        {"code page 936 read as UTF-8", utf8 + ascii + gbk + utf8, "--utf8",
         "line 3: not UTF-8 text"},
        {"UTF-8 first, detected", utf8 + gbk, "--detect-encoding",
         "line 1: not code page 936 (GBK) text"},
        {"bytes no code page has", ascii + "\"\x81\x7F\",\"a\"\r\n", nullptr,
         "line 2: not code page 936 (GBK) text"},
    };
    const std::string old = NumberedBank("甲", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("vorn.dat", old);
        folder.Write("list.txt", c.list);
        std::vector<std::string> args = {"import", "list.txt"};
        if (c.option != nullptr) args.push_back(c.option);
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vorn-cli import: list.txt: " + c.message + "; nothing imported\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folder.Read("vorn.dat"), old);
    }
}

// A bank whose last record stops short of its line end: the records after it read as they did,
// and the one imported comes whole after them.
TEST(BankWriters, ImportingAfterAnUnfinishedLastLineKeepsEveryRow) {
    TempFolder folder;
    folder.Write("vorn.dat", EncodeCp936("\"甲一\",\"答\",\"jy\"\r\n\"甲二\",\"答\",\"je\","));
    folder.Write("list.txt", ListRecord("中国的首都", "北京"));
    EXPECT_EQ(RunCli(folder, {"import", "list.txt"}).status, 0);
    EXPECT_EQ(RunCli(folder, {"dump"}).out,
              "1\t甲一\t答\tjy\n2\t甲二\t答\tje\n3\t中国的首都\t北京\tzgdsd\n");
}

}  // namespace
}  // namespace vorn
