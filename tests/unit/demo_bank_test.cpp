// The demo bank shipped in data/demo is exactly what the import makes of its readable source.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "bank/question_bank.h"
#include "import/import_questions.h"
#include "initials/initials.h"
#include "temp_folder.h"

namespace vorn {
namespace {

// The demo folder path comes from the VORN_DEMO_DIR macro.
const std::string kDemoDir = VORN_DEMO_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes, line ends included, exactly as stored, so the comparison below
    // is byte for byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoBank, EveryInitialsFieldMatchesItsQuestion) {
    QuestionBank bank;
    std::string status;
    ASSERT_TRUE(LoadData(kDemoDir + "/vorn.dat", bank, status));
    EXPECT_GE(bank.QuestionCount(), 200u);
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        EXPECT_FALSE(bank.Questions(i).empty()) << i;
        EXPECT_FALSE(bank.Answers(i).empty()) << i;
        // Stored initials must equal what TextToInitials computes now, so any change to
        // TextToInitials means rebuilding the demo bank.
        EXPECT_EQ(bank.Initials(i), TextToInitials(bank.Questions(i))) << bank.Questions(i);
    }
}

TEST(DemoBank, IsTheImportOfItsReadableSource) {
    testing::TempFolder folder;
    const ImportOutcome outcome = ImportQuestions(
        kDemoDir + "/questions.txt", folder.Path("vorn.dat"), ImportSourceEncoding::Utf8);
    ASSERT_TRUE(outcome.ok);
    // Any change to the import's output or the record format fails this test until
    // data/demo/vorn.dat is made again from questions.txt.
    EXPECT_EQ(folder.Read("vorn.dat"), ReadFile(kDemoDir + "/vorn.dat"));
}

}  // namespace
}  // namespace vorn
