// What the tests that read a real screen with the real recogniser start from: the test is skipped
// when the build has no recogniser or no model; otherwise a fresh program folder holds the
// test's bank, and the main window on it takes the system's keyboard and records its messages.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bank/question_bank.h"
#include "bank_file.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "recognition/text_recogniser.h"
#include "ui/main/form1.h"
#include "window_fakes.h"

namespace vorn::testing {

class RealReadingTest : public ::testing::Test {
protected:
    explicit RealReadingTest(std::vector<BankRow> bank) : bank_(std::move(bank)) {}

    // A fixture's own SetUp calls this first and goes on only while Ready().
    void SetUp() override {
        if (!CreateTextRecogniser()->Unavailable().empty()) {
            GTEST_SKIP() << "built without the recognition library or its model";
        }
        ASSERT_TRUE(folder_.isValid());
        WriteBankFile(File(kBankFileName), bank_);
    }
    static bool Ready() { return !IsSkipped() && !HasFatalFailure(); }

    // The path of the named file in the program folder.
    std::string File(const char* name) const {
        return folder_.filePath(QString::fromLatin1(name)).toStdString();
    }
    std::unique_ptr<Form1> MakeWindow() {
        return std::make_unique<Form1>(CreateKeyState(), CreateKeySynth(),
                                       std::make_unique<RecordingMessageSink>(messages_),
                                       folder_.path());
    }

    QTemporaryDir folder_;
    std::vector<RecordedMessage> messages_;

private:
    std::vector<BankRow> bank_;
};

}  // namespace vorn::testing
