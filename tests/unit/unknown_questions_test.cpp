// Questions the bank lacks, kept once each in a list the import reads.
#include "import/unknown_questions.h"

#include <gtest/gtest.h>

#include "import/import_questions.h"
#include "platform/codepage.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::TempFolder;

TEST(UnknownQuestions, KeepsEachQuestionOnceInTheImportFormat) {
    TempFolder folder;
    const std::string list = folder.Path(kUnknownQuestionsFileName);
    EXPECT_EQ(KeepUnknownQuestion(list, "日本的首都是哪里？"), KeepOutcome::Added);
    const std::string first = EncodeCp936("\"日本的首都是哪里？\",\r\n");
    EXPECT_EQ(folder.Read(kUnknownQuestionsFileName), first);

    struct Case {
        const char* question;
        KeepOutcome outcome;
    };
    const Case cases[] = {
        {"日本的首都是哪里？", KeepOutcome::AlreadyListed},
        {"日本 的首都是哪里?", KeepOutcome::AlreadyListed},  // spaces, half-width mark
        {"日本的首都是哪里", KeepOutcome::AlreadyListed},
        {"？。 ", KeepOutcome::AlreadyListed},  // nothing to keep
        {"韩国的首都是哪里？", KeepOutcome::Added},
        {"Ｈ２Ｏ是什么", KeepOutcome::Added},
        {"h2o是什么？", KeepOutcome::AlreadyListed},  // folded as the searches fold
        {"\"引号\"里的字", KeepOutcome::Added},
        {"\"引号\"里的字", KeepOutcome::AlreadyListed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepUnknownQuestion(list, c.question), c.outcome) << c.question;
    }
    EXPECT_EQ(folder.Read(kUnknownQuestionsFileName),
              first + EncodeCp936("\"韩国的首都是哪里？\",\r\n\"Ｈ２Ｏ是什么\",\r\n"
                                  "\"＂引号＂里的字\",\r\n"));

    // The maintainer's list imports as it is: each question with an empty answer.
    const std::string bank = folder.Path("vorn.dat");
    const ImportOutcome imported = ImportQuestions(list, bank);
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.records, 4u);
}

TEST(UnknownQuestions, AQuestionAnsweredInTheListByHandStaysListed) {
    TempFolder folder;
    // Answered and saved by an editor without a last line end.
    const std::string list =
        folder.Write(kUnknownQuestionsFileName, EncodeCp936("\"日本的首都是哪里？\",\"东京\""));
    EXPECT_EQ(KeepUnknownQuestion(list, "日本的首都是哪里"), KeepOutcome::AlreadyListed);
    EXPECT_EQ(KeepUnknownQuestion(list, "韩国的首都是哪里"), KeepOutcome::Added);
    EXPECT_EQ(folder.Read(kUnknownQuestionsFileName),
              EncodeCp936("\"日本的首都是哪里？\",\"东京\"\r\n\"韩国的首都是哪里\",\r\n"));
}

TEST(UnknownQuestions, AListThatCannotBeWrittenFails) {
    TempFolder folder;
    folder.Write("placeholder", "");
    // A folder where the list should be.
    const std::string list = folder.Path("");
    EXPECT_EQ(KeepUnknownQuestion(list, "日本的首都是哪里"), KeepOutcome::Failed);
    EXPECT_EQ(KeepUnknownQuestion(folder.Path("missing/vorn-unknown.txt"), "日本的首都是哪里"),
              KeepOutcome::Failed);
}

}  // namespace
}  // namespace vorn
