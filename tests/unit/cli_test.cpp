/*
 * Runs the built vorn-cli as a whole program and checks, word for word, its exit status, standard
 * output, standard error and the bank files it leaves. Each test writes its banks, mostly in code
 * page 936, into a fresh TempFolder and starts the program through RunCli, so no test depends on
 * another. Status 0 is success, 1 a failure or a lint finding, and 2 wrong usage. The picture
 * tests draw a question with Qt and are built only where the program reads pictures. Elsewhere,
 * one test checks the message that reading is unavailable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef VORN_CLI_READS_PICTURES
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#endif

#include "cli_bank.h"
#include "cli_run.h"
#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::CliRun;
using testing::kBank;
using testing::RunCli;
using testing::TempFolder;

TEST(Cli, PrintsInitials) {
    TempFolder folder;
    // Latin letters are kept as they are and each Chinese character becomes its initial, so 地图NPC
    // gives dtNPC.
    EXPECT_EQ(RunCli(folder, {"initials", "稀土矿在我国的：", "地图NPC"}).out, "xtkzwgd\ndtNPC\n");
    // With no arguments, lines come from standard input and both CRLF and LF end a line; 12个 gives
    // 12g.
    const CliRun piped = RunCli(folder, {"initials"}, "12个\r\n学习\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "12g\nx\n");
}

TEST(Cli, LoadsTheBankInTheCurrentFolderOrTheOneNamed) {
    TempFolder folder;
    const CliRun missing = RunCli(folder, {"load"});
    EXPECT_EQ(missing.status, 1);
    // A missing bank is reported on standard output, not standard error, with status 1.
    EXPECT_EQ(missing.out, "无法读取题库文件，请重新下载并安装本软件！\n");

    folder.Write("vorn.dat", kBank);
    const CliRun loaded = RunCli(folder, {"load"});
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(
        loaded.out,
        "题库文件载入完成，可以开始答题。题目数量：3\n关键字长度3字符，拼音长度7字符(可调)。\n");
    EXPECT_EQ(RunCli(folder, {"load", "--bank", folder.Path("vorn.dat")}).status, 0);
    // Loading in one thread must print exactly what the default load prints.
    const CliRun oneThread = RunCli(folder, {"load", "--one-thread"});
    EXPECT_EQ(oneThread.status, 0);
    EXPECT_EQ(oneThread.out, loaded.out);
}

TEST(Cli, DumpsEveryRowAsJson) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const CliRun dump = RunCli(folder, {"dump", "--json"});
    EXPECT_EQ(dump.status, 0);
    // The status keeps its line break as \n inside the JSON string, and row 2's question 42 is
    // written as a string. Its empty answer is an empty string.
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
    // The import writes vorn.dat in code page 936, with the initials computed and added as a third
    // field.
    EXPECT_EQ(folder.Read("vorn.dat"), EncodeCp936("\"中国的首都\",\"北京\",\"zgdsd\"\r\n"));

    // A record with a question and no answer field fails the whole import, with status 1 and
    // nothing on standard output.
    folder.Write("cut.txt", "\"q\"\r\n");
    const CliRun failed = RunCli(folder, {"import", "cut.txt", "--bank", "other.dat"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(
        failed.err,
        "vorn-cli import: cut.txt: line 1: a question without its answer; nothing imported\n");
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
    // In order, the cases are: no settings file (every reading), file 0 (stored), file 1, file 0
    // overridden by --readings all, --readings stored, an unknown value, and the option with no
    // value. The last two are usage errors with status 2.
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
        // xhzd reads 长 as zhǎng, so it matches only when every reading is followed.
        args.push_back("xhzd");
        // The label names the settings file (or -) and the count of options, so a failure shows
        // which case broke.
        const std::string label =
            std::string(c.extraFile ? c.extraFile : "-") + " " + std::to_string(c.options.size());
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, c.status) << label;
        EXPECT_EQ(run.out, c.out) << label;
        // The stored initials find it whichever rule is on.
        args.back() = "xhcd";
        // Only cases whose options were accepted are run again; usage errors would exit 2 before
        // searching.
        if (c.status == 0) {
            EXPECT_EQ(RunCli(folder, args).out, found) << label;
        }
    }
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
    };
    // Detection adds a line naming the encoding it used. An import told to use UTF-8, or using the
    // default, prints only the success line.
    const Case cases[] = {
        {"UTF-8 detected",
         utf8,
         {"--detect-encoding"},
         "导入完成，新题库将在重新启动本程序后使用。\n（导入文件按 UTF-8 编码读取。）\n"},
        {"code page 936 detected",
         EncodeCp936(utf8),
         {"--detect-encoding"},
         "导入完成，新题库将在重新启动本程序后使用。\n（导入文件按 GBK（代码页 "
         "936）编码读取。）\n"},
        {"UTF-8 told", utf8, {"--utf8"}, succeeded},
        {"code page 936 by default", EncodeCp936(utf8), {}, succeeded},
    };
    // Every case ends with the same bank record, so UTF-8 input is rewritten in code page 936.
    const std::string bankRecord = EncodeCp936("\"中国的首都\",\"北京\",\"zgdsd\"\r\n");
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("list.txt", c.list);
        std::vector<std::string> args = {"import", "list.txt"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(folder.Read("vorn.dat"), bankRecord) << c.name;
    }
    TempFolder folder;
    folder.Write("list.txt", utf8);
    // UTF-8 read as code page 936 would be stored garbled for good: it is refused instead.
    const CliRun notDetected = RunCli(folder, {"import", "list.txt"});
    EXPECT_EQ(notDetected.status, 1);
    EXPECT_EQ(
        notDetected.err,
        "vorn-cli import: list.txt: line 1: not code page 936 (GBK) text; nothing imported\n");
    EXPECT_EQ(folder.Read("vorn.dat"), "");
    // --utf8 and --detect-encoding together are a usage error with status 2, and still nothing is
    // written.
    const CliRun both = RunCli(folder, {"import", "list.txt", "--utf8", "--detect-encoding"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(folder.Read("vorn.dat"), "");
}

// Following every reading changes only the search: an import still writes the initials every
// other copy of the program computes, 长 as c and 选 as nothing.
TEST(Cli, ImportWritesTheStoredInitialsWhateverTheReadingsSetting) {
    // Both values of the settings file must give the same file. 长 is c in xhcdyh, and 选 adds no
    // letter to yxxzzqds: nine characters, eight letters.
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
    // Each case is one kind of misuse: no command, an unknown one, extra or missing operands, an
    // option missing its value or unknown, an option of another command, or help for two commands
    // at once.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"load", "extra"},
        {"load", "--bank"},
        {"dump", "extra"},
        {"import"},
        {"import", "a.txt", "b.txt"},
        {"load", "--unknown"},
        {"lint", "extra"},
        {"merge", "a.dat"},
        {"merge", "--output", "out.dat"},
        {"stats", "--fix-initials"},
        {"help", "lint", "merge"},
        {"recognize"},
        {"recognize", "--bank"},
        {"recognize", "--frobnicate", "a.png"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(folder, args);
        // No misuse may print anything on standard output.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(run.out, "");
    }
}

TEST(Cli, HelpAndVersionGoToStandardOutput) {
    TempFolder folder;
    const CliRun help = RunCli(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command :
         {"initials", "load", "dump", "import", "search", "lint", "merge", "stats", "recognize"}) {
        // Each command's usage line must appear in the full help, set off by two spaces before and
        // one after.
        EXPECT_NE(help.out.find(std::string("  vorn-cli ") + command + " "), std::string::npos)
            << command;
    }
    struct Case {
        std::vector<std::string> args;
        const char* shows;
        const char* notShown;
    };
    // Each case asks for one command's help a different way, even after other options. That
    // command's usage shows and another's does not.
    const Case cases[] = {
        {{"help", "merge"}, "vorn-cli merge --output FILE", "vorn-cli lint"},
        {{"lint", "--help"}, "vorn-cli lint [--bank PATH] [--json]", "vorn-cli merge"},
        {{"merge", "--output", "x.dat", "--help"}, "--in-place", "vorn-cli stats"},
        {{"help", "dump"}, "tab-separated", "vorn-cli load"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(folder, c.args);
        EXPECT_EQ(run.status, 0) << c.args[0];
        // rfind from position 0 checks that the output begins with usage:.
        EXPECT_EQ(run.out.rfind("usage:\n", 0), 0u) << c.args[0];
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << c.args[0];
        EXPECT_EQ(run.out.find(c.notShown), std::string::npos) << c.args[0];
    }
    EXPECT_EQ(RunCli(folder, {"help", "frobnicate"}).status, 2);
    const CliRun version = RunCli(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vorn-cli ") + VORN_VERSION + "\n");
}

TEST(Cli, DumpsEveryRowAsATabSeparatedLine) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank + EncodeCp936("\"a\tb\\c\r\nd\",\"x\",\"abcd\"\r\n"));
    const CliRun dump = RunCli(folder, {"dump"});
    EXPECT_EQ(dump.status, 0);
    // Each line starts with the row number; row 2's empty answer leaves two tabs side by side.
    EXPECT_EQ(dump.out,
              "1\t稀土矿在我国的：\t稀土\txtkzwgd\n2\t42\t\tx\n3\t中国的首都\t北京\tzgdsd\n"
              "4\ta\\tb\\\\c\\r\\nd\tx\tabcd\n");
}

TEST(Cli, ErrorsNameTheFileAndTheReason) {
    TempFolder folder;
    const std::vector<std::string> commands = {"load", "dump", "search", "lint", "stats"};
    // Every command that reads a bank names the path as given and the system's reason, with status
    // 1.
    for (const std::string& command : commands) {
        std::vector<std::string> args = {command, "--bank", "missing.dat"};
        // search is given a query, so only the missing bank is at fault.
        if (command == "search") args.push_back("中国");
        const CliRun run = RunCli(folder, args);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, "vorn-cli " + command + ": missing.dat: No such file or directory\n")
            << command;
    }
    const CliRun merge = RunCli(folder, {"merge", "--output", "out.dat", "missing.dat"});
    EXPECT_EQ(merge.status, 1);
    EXPECT_EQ(merge.err, "vorn-cli merge: missing.dat: No such file or directory\n");
    // A folder named as the bank gets a message of its own rather than the system's reason.
    const CliRun folderBank = RunCli(folder, {"lint", "--bank", "."});
    EXPECT_EQ(folderBank.err, "vorn-cli lint: .: is a folder, not a bank file\n");
}

TEST(Cli, LintExitsWithOneWhenItFindsSomething) {
    TempFolder folder;
    const std::string clean = EncodeCp936(
        "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n\"中国的首都\",\"北京\",\"zgdsd\"\r\n");
    folder.Write("clean.dat", clean);
    const CliRun passed = RunCli(folder, {"lint", "--bank", "clean.dat"});
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.out, "clean.dat: 2 records, no findings\n");

    // Row 3 differs from row 2 only by a space inside the question, and is still found as its
    // duplicate.
    folder.Write("vorn.dat", clean + EncodeCp936("\"中国的 首都\",\"北京\",\"zgdsd\"\r\n"));
    const CliRun found = RunCli(folder, {"lint"});
    EXPECT_EQ(found.status, 1);
    // Each finding starts with file:line and then the row; the last line counts findings by kind.
    EXPECT_EQ(found.out,
              "vorn.dat:3: row 3: duplicate: same question and answer as row 2\n"
              "vorn.dat: 3 records, 1 finding: duplicate 1\n");
    const CliRun json = RunCli(folder, {"lint", "--json"});
    EXPECT_EQ(json.status, 1);
    // The JSON finding gives the row, the line, the kind and the earlier row it repeats.
    EXPECT_NE(json.out.find("\"findings\": [{\"row\": 3, \"line\": 3, \"kind\": \"duplicate\", "
                            "\"earlier\": 2, "),
              std::string::npos);
}

TEST(Cli, MergesWithoutEverOverwritingAnInputUnasked) {
    TempFolder folder;
    const std::string other = EncodeCp936("\"中国的首都\",\"南京\",\"zgdsd\"\r\n");
    folder.Write("a.dat", kBank);
    folder.Write("b.dat", kBank + other);
    // a.dat holds 3 records and b.dat the same 3 plus one answering differently: 7 are read, the 3
    // repeats are left out and 4 are written. The differing answer is kept and reported as a
    // conflict.
    const CliRun merged = RunCli(folder, {"merge", "--output", "out.dat", "a.dat", "b.dat"});
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(folder.Read("out.dat"), kBank + other);
    EXPECT_NE(merged.out.find("b.dat row 4: conflict with a.dat row 3 (answered \"北京\" there, "
                              "\"南京\" here), kept as row 4\n"),
              std::string::npos);
    EXPECT_NE(merged.out.find("merged 2 banks into out.dat: 7 records read, 4 written, 3 "
                              "duplicates left out, 1 conflict kept"),
              std::string::npos);

    // Duplicates are listed one by one only with --list-duplicates.
    EXPECT_EQ(merged.out.find("duplicate of"), std::string::npos);
    const CliRun listed =
        RunCli(folder, {"merge", "--list-duplicates", "--output", "out.dat", "a.dat", "b.dat"});
    EXPECT_NE(listed.out.find("b.dat row 1: duplicate of a.dat row 1, left out\n"),
              std::string::npos);

    // Naming an input as the output without --in-place is refused as usage error 2, and a.dat is
    // left as it was.
    const CliRun refused = RunCli(folder, {"merge", "--output", "a.dat", "a.dat", "b.dat"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("a.dat: is one of the banks merged"), std::string::npos);
    EXPECT_EQ(folder.Read("a.dat"), kBank);

    // With --in-place the old b.dat is kept as b.dat.bak. Merging a.dat adds nothing new, so both
    // files hold the same records.
    const CliRun inPlace =
        RunCli(folder, {"merge", "--in-place", "--output", "b.dat", "b.dat", "a.dat"});
    EXPECT_EQ(inPlace.status, 0);
    EXPECT_EQ(folder.Read("b.dat"), kBank + other);
    EXPECT_EQ(folder.Read("b.dat.bak"), kBank + other);
    EXPECT_NE(inPlace.out.find("the old bank is b.dat.bak"), std::string::npos);
}

TEST(Cli, StatsReportsCountsAndLengths) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const CliRun stats = RunCli(folder, {"stats"});
    EXPECT_EQ(stats.status, 0);
    // Only row 2's stored x differs from what its question converts to: 1 of 3, or 33.33 %.
    // Question lengths are 8, 2 and 5 characters, so the median is 5 and the mean 5.0. Row 2's
    // empty answer is the other finding.
    EXPECT_EQ(stats.out,
              "bank: vorn.dat\nrecords: 3\nduplicates: 0\nconflicts: 0\n"
              "initials differing from the conversion: 1 (33.33 %)\n"
              "question length in characters: min 2, median 5, 90th percentile 8, max 8, mean 5.0\n"
              "  0         0\n  1-9       3\nother findings: empty-answer 1\n");
    const CliRun json = RunCli(folder, {"stats", "--json"});
    EXPECT_NE(json.out.find("\"records\": 3, \"duplicates\": 0, \"conflicts\": 0, "
                            "\"initials_differ\": 1"),
              std::string::npos);
}

// A wide range of lengths stays apart from its count, in text and in JSON.
TEST(Cli, StatsKeepsEveryBucketApartFromItsCount) {
    TempFolder folder;
    // A million-character question falls in a bucket whose label, 100-1000000, is far wider than
    // 1-9.
    folder.Write("vorn.dat", kBank + "\"" + std::string(1000000, 'x') + "\",\"a\",\"x\"\r\n");
    const CliRun stats = RunCli(folder, {"stats"});
    EXPECT_EQ(stats.status, 0);
    // The count column moves right to clear the longest label, so 1-9 is padded further than in
    // the three-record bank.
    EXPECT_NE(stats.out.find("\n  1-9          3\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("\n  100-1000000  1\n"), std::string::npos) << stats.out;
    const CliRun json = RunCli(folder, {"stats", "--json"});
    EXPECT_NE(json.out.find("{\"from\": 100, \"to\": 1000000, \"count\": 1}]"), std::string::npos);
}

TEST(Cli, LintReportsNulBytesInTextAndJson) {
    TempFolder folder;
    // The length 16 keeps the NUL byte and the rest of the record, where the literal alone would
    // end at the NUL.
    folder.Write("vorn.dat", kBank + std::string("\"a\0b\",\"x\",\"ab\"\r\n", 16));
    const CliRun lint = RunCli(folder, {"lint"});
    EXPECT_EQ(lint.status, 1);
    EXPECT_NE(lint.out.find("vorn.dat:4: row 4: nul-character: a NUL byte in the question: most "
                            "programs take the text to end there\n"),
              std::string::npos)
        << lint.out;
    const CliRun json = RunCli(folder, {"lint", "--json"});
    EXPECT_NE(json.out.find("\"nul-character\": 1"), std::string::npos);
    EXPECT_NE(json.out.find("{\"row\": 4, \"line\": 4, \"kind\": \"nul-character\""),
              std::string::npos);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

#ifdef VORN_CLI_READS_PICTURES
// The text drawn as a game shows a question, dark on light, saved as a PNG in folder.
std::string RenderedQuestion(const TempFolder& folder, const std::string& name,
                             const QString& text) {
    // Fonts need an application object; this one stays until the test program ends.
    static char programName[] = "cli_test";
    // Qt keeps argc and argv for the application's whole life, so they are static as well.
    static char* argv[] = {programName, nullptr};
    static int argc = 1;
    // The offscreen platform lets fonts and painting work without a display; it must be set before
    // the application is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so only the first call makes the application and later calls reuse it.
    static QGuiApplication application(argc, argv);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    // The picture is the text's width plus 10 pixels on each side, and its height plus 5 above and
    // below.
    QImage picture(metrics.horizontalAdvance(text) + 20, metrics.height() + 10,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    // Painting is ended before the image is saved.
    painter.end();
    const std::string path = folder.Path(name);
    picture.save(QString::fromStdString(path), "PNG");
    return path;
}

TEST(Cli, RecognizeReadsEachPictureAndListsTheBestMatches) {
    TempFolder folder;
    // Row 5 differs from row 4 in one character: it comes second, scored lower.
    folder.Write("vorn.dat",
                 kBank + EncodeCp936("\"三角形的内角和是多少度？\",\"180度\",\"x\"\r\n"
                                     "\"三角形的外角和是多少度？\",\"360度\",\"x\"\r\n"));
    RenderedQuestion(folder, "question.png", QStringLiteral("三角形的内角和是多少度？"));
    folder.Write("notes.png", "not a picture\n");

    // One readable picture, one file that is not a picture and one missing file: status 1 for the
    // two failures, but the picture is still read.
    const CliRun json =
        RunCli(folder, {"recognize", "--json", "question.png", "notes.png", "missing.png"});
    EXPECT_EQ(json.status, 1);
    const std::string expectedStart = "{\"image\": \"question.png\", \"text\": \"";
    const std::string expectedMatches =
        "\"matches\": [{\"row\": 4, \"score\": 1, \"question\": \"三角形的内角和是多少度？\", "
        "\"answer\": \"180度\"}, {\"row\": 5, \"score\": 0.909091, \"question\": "
        "\"三角形的外角和是多少度？\", \"answer\": \"360度\"}]}\n";
    // Only the start and end of the line are compared, so the recognised text between them is left
    // unchecked.
    EXPECT_EQ(json.out.rfind(expectedStart, 0), 0u) << json.out;
    ASSERT_GE(json.out.size(), expectedMatches.size());
    EXPECT_EQ(json.out.substr(json.out.size() - expectedMatches.size()), expectedMatches)
        << json.out;
    // The whole reading is one JSON line; the failed files add nothing to standard output.
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << json.out;
    // Each file that is not a picture named with the reason; the others still read.
    EXPECT_NE(json.err.find("vorn-cli recognize: notes.png: "), std::string::npos) << json.err;
    EXPECT_NE(json.err.find("vorn-cli recognize: missing.png: No such file or directory\n"),
              std::string::npos)
        << json.err;

    const CliRun plain = RunCli(folder, {"recognize", "question.png"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("question.png\t", 0), 0u) << plain.out;
    // In plain output each match is indented and gives row, score, question and answer, separated
    // by tabs.
    EXPECT_NE(plain.out.find("\n  4\t1\t三角形的内角和是多少度？\t180度\n  5\t0.909091\t"),
              std::string::npos)
        << plain.out;
}

// A small file may hold a picture too large to read: it is refused before it is decoded, with a
// message and exit status 1, and the other pictures are still read.
TEST(Cli, RecognizeRefusesAPictureTooLargeToRead) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    RenderedQuestion(folder, "question.png", QStringLiteral("三角形的内角和是多少度？"));
    // 5000 by 5000 is 25,000,000 pixels, over the 16777216 read, while the stripes keep the PNG
    // file small.
    QImage striped(5000, 5000, QImage::Format_Grayscale8);
    for (int y = 0; y < striped.height(); ++y) {
        std::fill_n(striped.scanLine(y), striped.width(), y % 4 == 0 ? 0 : 255);
    }
    ASSERT_TRUE(striped.save(QString::fromStdString(folder.Path("huge.png")), "PNG"));
    // The picture that is too large comes first; the next one is still read and printed.
    const CliRun run = RunCli(folder, {"recognize", "huge.png", "question.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vorn-cli recognize: huge.png: picture too large: 5000x5000 pixels, at most "
              "16777216 are read\n");
    EXPECT_EQ(run.out.rfind("question.png\t", 0), 0u) << run.out;
}

TEST(Cli, RecognizeShowsNothingWhenNoQuestionIsCloseEnough) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    RenderedQuestion(folder, "other.png", QStringLiteral("三角形的内角和是多少度？"));
    const CliRun run = RunCli(folder, {"recognize", "--json", "other.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    // kBank holds no question close to the drawn text, so the list is empty and the status is
    // still 0.
    const std::string expectedEnd = "\"matches\": []}\n";
    ASSERT_GE(run.out.size(), expectedEnd.size());
    EXPECT_EQ(run.out.substr(run.out.size() - expectedEnd.size()), expectedEnd) << run.out;
}
#endif
#if defined(VORN_CLI_STARTS_RECOGNIZE)
// The recogniser's libraries are loaded by vorn-recognize alone; a vorn-cli without it beside
// itself says so and fails, whatever the other commands do.
TEST(Cli, RecognizeWithoutItsProgramSaysSo) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const std::string copy = folder.Path("vorn-cli");
    // A copy of vorn-cli alone in the folder has no vorn-recognize beside it.
    ASSERT_TRUE(std::filesystem::copy_file(VORN_CLI, copy));
    const CliRun run = RunCli(folder, {"recognize", "question.png"}, "", copy);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The message names the path beside the copy, with the folder resolved by canonical.
    const std::string beside =
        (std::filesystem::canonical(folder.Path("")) / "vorn-recognize").string();
    EXPECT_EQ(run.err,
              "vorn-cli recognize: cannot start " + beside + ": No such file or directory\n");
    // load does not need vorn-recognize, so the same copy still succeeds.
    EXPECT_EQ(RunCli(folder, {"load"}, "", copy).status, 0);
}
#endif
#if !defined(VORN_CLI_READS_PICTURES)
TEST(Cli, RecognizeSaysReadingIsNotAvailable) {
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    const CliRun run = RunCli(folder, {"recognize", "question.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the prefix of the message is compared; the reason after it is left unchecked.
    EXPECT_EQ(run.err.rfind("vorn-cli recognize: reading is not available: ", 0), 0u) << run.err;
}
#endif

}  // namespace
}  // namespace vorn
