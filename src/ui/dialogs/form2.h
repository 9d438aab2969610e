// The add-question dialog: the player types a question and its answer, which are checked and
// appended with the question's initials to the bank file in the current folder.
#pragma once

#include <QWidget>

class QLineEdit;

namespace vorn {

class Form1;

class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(Form1& mainWindow);

    // Closes without telling the player about the next start: the program is ending.
    void CloseForExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Add();
    void Clear();

    Form1& mainWindow_;
    bool closingForExit_ = false;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};

}  // namespace vorn
