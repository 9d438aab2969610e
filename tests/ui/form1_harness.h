// One main window for one test, in a fresh working folder of its own (vorn.dat and vorn.ini are
// found in the current folder), with a fake keyboard, message boxes and browser, and helpers to
// find and drive its controls by object name.
#pragma once

#include <QAbstractItemView>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "bank/settings_store.h"
#include "bank_file.h"
#include "fake_keys.h"
#include "ui/main/form1.h"
#include "window_fakes.h"

namespace vorn::testing {

class Form1Harness {
public:
    // Writes the bank (when given) and the settings (when given) before the window exists.
    explicit Form1Harness(const std::vector<BankRow>* bank = nullptr,
                          const Settings* settings = nullptr, std::string keysUnavailable = "",
                          std::string synthUnavailable = "");
    ~Form1Harness();
    Form1Harness(const Form1Harness&) = delete;
    Form1Harness& operator=(const Form1Harness&) = delete;

    Form1& form() { return *form_; }
    // The path of the named file in the window's program folder, a fresh folder of its own.
    QString File(const char* name) const;
    FakeKeyState& keys() { return *keys_; }
    RecordingLauncher& launcher() { return *launcher_; }
    const std::vector<RecordedMessage>& messages() const { return messages_; }

    // The control of that object name, or null when the window has none.
    template <typename T>
    T* Find(const char* name) {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    // Key presses carrying the text's characters, one by one, delivered to the query box.
    void Type(const QString& text);
    void PressKey(int key);
    // The texts a list shows, top to bottom.
    QStringList ListTexts(const char* listName);
    void ClickRow(const char* listName, int row);

private:
    QTemporaryDir folder_;
    std::vector<RecordedMessage> messages_;
    FakeKeyState* keys_ = nullptr;
    RecordingLauncher* launcher_ = nullptr;
    std::unique_ptr<Form1> form_;
};

// A bank of n records whose question i (from 1) is "第i题" and answer "答案i".
std::vector<BankRow> NumberedBank(int n);

}  // namespace vorn::testing
