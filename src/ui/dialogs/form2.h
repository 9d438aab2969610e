// The add-question dialog: the player types a question and its answer, which are checked and
// appended with the question's initials to the bank file in the current folder.
#pragma once

#include <QWidget>

class QLineEdit;

namespace vorn {

class MessageSink;

class Form2 : public QWidget {
    Q_OBJECT

public:
    Form2(QWidget& mainWindow, MessageSink& messages);

    // Closes without telling the player about the next start: the program is ending.
    void CloseForExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Add();
    void Clear();

    MessageSink& messages_;
    bool closingForExit_ = false;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};

}  // namespace vorn
