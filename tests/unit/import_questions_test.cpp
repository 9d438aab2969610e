/*
 * Tests ImportQuestions, which reads a question list and appends each question and answer pair to
 * a bank file in code page 936 with a third, initials field. A list is read as code page 936 by
 * default, as UTF-8 on request, or by detection. Each case writes its files into a fresh
 * TempFolder and then compares the bank's bytes. The comparisons show that records only ever
 * follow the old bank's bytes, and that a failed import leaves those bytes untouched.
 */
#include "import/import_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

// The old bank's bytes must stay as the prefix of the bank in every case, so an import may only
// append.
const std::string kOldBank = EncodeCp936("\"旧题\",\"旧答案\",\"jt\"\r\n");

struct Case {
    const char* name;
    std::string importFile;  // UTF-8 here, written in code page 936
    bool ok;
    std::string appended;  // UTF-8 of what the bank gains
};

TEST(ImportQuestions, AppendsEveryRecordWithItsInitials) {
    // Fields are taken as a stream of pairs across lines. Three fields then one field gives two
    // records, and an odd total, as in the cut-short case, fails and appends nothing. Bare numbers
    // are rewritten, so 007 becomes 7 and 3.50 becomes 3.5. An empty question gives empty
    // initials. An unterminated quote keeps the CR LF inside the answer.
    const Case cases[] = {
        {"three records",
         "\"稀土矿在我国的：\",\"稀土\"\r\n\"地图NPC\",\"在城里\"\r\n\"12个月\",\"一年\"\r\n", true,
         "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n\"地图NPC\",\"在城里\",\"dtNPC\"\r\n"
         "\"12个月\",\"一年\",\"12gy\"\r\n"},
        {"empty file", "", true, ""},
        {"bare numbers stay bare", "42,007\r\n\"问\",3.50\r\n", true,
         "42,7,\"42\"\r\n\"问\",3.5,\"w\"\r\n"},
        {"empty fields written as nothing", "\"问\",\r\n,\"答\"\r\n", true,
         "\"问\",,\"w\"\r\n,\"答\",\r\n"},
        {"three fields shift the pairing", "\"一\",\"二\",\"三\"\r\n\"四\"\r\n", true,
         "\"一\",\"二\",\"y\"\r\n\"三\",\"四\",\"s\"\r\n"},
        {"lone line ends", "\"一\",\"二\"\r\"三\",\"四\"\n", true,
         "\"一\",\"二\",\"y\"\r\n\"三\",\"四\",\"s\"\r\n"},
        {"record cut short appends nothing", "\"一\",\"二\"\r\n\"三\"\r\n", false, ""},
        {"unterminated quote takes the rest", "\"一\",\"二\r\n", true,
         "\"一\",\"二\r\n\",\"y\"\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string bank = folder.Write("vorn.dat", kOldBank);
        const std::string source = folder.Write("list.txt", EncodeCp936(c.importFile));
        const ImportOutcome outcome = ImportQuestions(source, bank);
        EXPECT_EQ(outcome.ok, c.ok) << c.name;
        // Because the expected bank is always kOldBank plus the appended bytes, the cut-short
        // case, with ok false, must leave the bank exactly as it was.
        EXPECT_EQ(folder.Read("vorn.dat"), kOldBank + EncodeCp936(c.appended)) << c.name;
    }
}

TEST(ImportQuestions, SameFileTwiceAppendsTwice) {
    TempFolder folder;
    const std::string source = folder.Write("list.txt", EncodeCp936("\"问题\",\"答案\"\r\n"));
    // The bank is named but never written, so the first import must create it. The second import
    // adds the same record again because nothing removes repeats.
    const std::string bank = folder.Path("vorn.dat");
    EXPECT_EQ(ImportQuestions(source, bank).records, 1u);
    EXPECT_EQ(ImportQuestions(source, bank).records, 1u);
    const std::string line = EncodeCp936("\"问题\",\"答案\",\"wt\"\r\n");
    EXPECT_EQ(folder.Read("vorn.dat"), line + line);
}

TEST(ImportQuestions, ReadsUtf8SourcesWhenAsked) {
    TempFolder folder;
    const std::string source = folder.Write("list.txt", "\"中国的首都\",\"北京\"\n");
    // The UTF-8 list ends with a lone LF, but the bank still gains code page 936 text with CR LF.
    ASSERT_TRUE(ImportQuestions(source, folder.Path("vorn.dat"), ImportSourceEncoding::Utf8).ok);
    EXPECT_EQ(folder.Read("vorn.dat"), EncodeCp936("\"中国的首都\",\"北京\",\"zgdsd\"\r\n"));
}

TEST(ImportQuestions, DetectsUtf8ByByteOrderMarkOrWellFormedNonAscii) {
    struct DetectCase {
        const char* name;
        std::string bytes;
        ImportSourceEncoding expected;
    };
    // Only a byte-order mark or well-formed non-ASCII UTF-8 selects UTF-8. Empty input, ASCII-only
    // input, a stray byte, an overlong form, an encoded surrogate or a sequence cut off at the end
    // all fall back to code page 936.
    const DetectCase cases[] = {
        {"UTF-8 Chinese", "\"中国的首都\",\"北京\"\r\n", ImportSourceEncoding::Utf8},
        {"byte-order mark, ASCII after it", "\xEF\xBB\xBF\"q\",\"a\"\r\n",
         ImportSourceEncoding::Utf8},
        {"byte-order mark alone", "\xEF\xBB\xBF", ImportSourceEncoding::Utf8},
        {"code page 936 Chinese", EncodeCp936("\"中国的首都\",\"北京\"\r\n"),
         ImportSourceEncoding::Cp936},
        {"ASCII only", "\"abc\",\"123\"\r\n", ImportSourceEncoding::Cp936},
        {"empty", "", ImportSourceEncoding::Cp936},
        {"UTF-8 with one stray byte", "\"中国\",\"\xB1\"\r\n", ImportSourceEncoding::Cp936},
        {"overlong form of a slash", "\xC0\xAF", ImportSourceEncoding::Cp936},
        {"encoded surrogate", "\xED\xA0\x80", ImportSourceEncoding::Cp936},
        {"sequence cut off at the end", "\"中\xE5\x9B", ImportSourceEncoding::Cp936},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(DetectImportEncoding(c.bytes), c.expected) << c.name;
    }
}

// Whatever the list was read in, the bank gains the same code page 936 records; a list read as
// code page 936 gains exactly what it gained before detection existed.
TEST(ImportQuestions, DetectionReadsEachListInItsOwnEncoding) {
    const std::string records = "\"中国的首都\",\"北京\"\r\n\"稀土矿在我国的：\",\"稀土\"\r\n";
    const std::string expected = EncodeCp936(
        "\"中国的首都\",\"北京\",\"zgdsd\"\r\n\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n");
    struct ListCase {
        const char* name;
        std::string bytes;
        ImportSourceEncoding read;
        std::string appended;
    };
    const ListCase cases[] = {
        {"UTF-8", records, ImportSourceEncoding::Utf8, expected},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + records, ImportSourceEncoding::Utf8,
         expected},
        {"code page 936", EncodeCp936(records), ImportSourceEncoding::Cp936, expected},
        {"ASCII only", "\"Q1\",\"A1\"\r\n", ImportSourceEncoding::Cp936,
         "\"Q1\",\"A1\",\"Q1\"\r\n"},
    };
    for (const ListCase& c : cases) {
        TempFolder folder;
        const std::string source = folder.Write("list.txt", c.bytes);
        const ImportOutcome outcome =
            ImportQuestions(source, folder.Path("vorn.dat"), ImportSourceEncoding::Detect);
        EXPECT_TRUE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.read, c.read) << c.name;
        EXPECT_EQ(folder.Read("vorn.dat"), c.appended) << c.name;
        // Lists that detection reads as code page 936 are imported again with the default encoding
        // into a second folder, and must give identical bytes.
        if (c.read == ImportSourceEncoding::Cp936) {
            TempFolder plain;
            ASSERT_TRUE(ImportQuestions(source, plain.Path("vorn.dat")).ok) << c.name;
            EXPECT_EQ(plain.Read("vorn.dat"), c.appended) << c.name << ": as before detection";
        }
    }
}

TEST(ImportQuestions, ByteOrderMarkIsNoPartOfTheFirstQuestionWhenUtf8IsAsked) {
    TempFolder folder;
    const std::string source = folder.Write("list.txt", "\xEF\xBB\xBF\"首都\",\"北京\"\r\n");
    const ImportOutcome outcome =
        ImportQuestions(source, folder.Path("vorn.dat"), ImportSourceEncoding::Utf8);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.read, ImportSourceEncoding::Utf8);
    // The byte-order mark is dropped, so neither the question nor its initials start with it.
    EXPECT_EQ(folder.Read("vorn.dat"), EncodeCp936("\"首都\",\"北京\",\"sd\"\r\n"));
}

TEST(ImportQuestions, SuccessMessageSaysWhichEncodingWasRead) {
    // Each message must begin with kImportSucceededText and also name the encoding that was read.
    for (const auto& [read, named] : {std::pair{ImportSourceEncoding::Utf8, "UTF-8"},
                                      std::pair{ImportSourceEncoding::Cp936, "GBK"}}) {
        const std::string message = ImportSucceededMessage(read);
        EXPECT_EQ(message.rfind(kImportSucceededText, 0), 0u) << message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
    }
    EXPECT_NE(ImportSucceededMessage(ImportSourceEncoding::Utf8),
              ImportSucceededMessage(ImportSourceEncoding::Cp936));
}

TEST(ImportQuestions, FailuresChangeNothing) {
    TempFolder folder;
    const std::string bank = folder.Write("vorn.dat", kOldBank);
    const std::string good = folder.Write("list.txt", "\"q\",\"a\"\r\n");
    // Folders named like a list and a bank make the read and the write fail.
    std::filesystem::create_directory(folder.Path("dir.txt"));
    std::filesystem::create_directory(folder.Path("dir.dat"));
    EXPECT_FALSE(ImportQuestions(folder.Path("missing.txt"), bank).ok);
    EXPECT_FALSE(ImportQuestions(folder.Path("dir.txt"), bank).ok);
    // /dev/zero never ends when read. /dev/full fails every write, which covers a write failure on
    // the bank side.
    EXPECT_FALSE(ImportQuestions("/dev/zero", bank).ok);
    EXPECT_EQ(folder.Read("vorn.dat"), kOldBank);
    EXPECT_FALSE(ImportQuestions(good, folder.Path("dir.dat")).ok);
    EXPECT_FALSE(ImportQuestions(good, "/dev/full").ok);
}

TEST(ImportQuestions, BadBytesNeverCrashAndStayWhole) {
    TempFolder folder;
    // The embedded NUL needs the explicit length of 13. The 10 MiB run of x follows the first line
    // as a bare field, and is paired with "end" as the second record.
    std::string garbage("\"\xFE\x81\0\",\"\r\r\r\"\r\n", 13);
    garbage.append(10 * 1024 * 1024, 'x');
    garbage.append(",\"end\"\r\n");
    const std::string source = folder.Write("list.txt", garbage);
    const ImportOutcome outcome = ImportQuestions(source, folder.Path("vorn.dat"));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.records, 2u);

    // A lead byte without its trail is no text: the list is refused, naming the line.
    garbage.insert(5, "\x81");
    folder.Write("list.txt", garbage);
    const ImportOutcome refused = ImportQuestions(source, folder.Path("vorn.dat"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failure, ImportOutcome::Failure::NotInEncoding);
    // Line numbers count from 1, and the bad byte is on the first line.
    EXPECT_EQ(refused.line, 1u);
}

}  // namespace
}  // namespace vorn
