// The add-question dialog: the player types a question and its answer, which are checked and
// appended with the question's initials to the bank file in the current folder.
#pragma once

#include <QWidget>
#include <string>

class QLineEdit;

namespace vorn {

class MessageSink;

class Form2 : public QWidget {
    Q_OBJECT

public:
    // Questions are added to the bank at bankPath.
    Form2(QWidget& mainWindow, MessageSink& messages, std::string bankPath);

    // Closes without telling the player about the next start: the program is ending.
    void CloseForExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Add();
    void Clear();

    MessageSink& messages_;
    const std::string bankPath_;
    bool closingForExit_ = false;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};

}  // namespace vorn
