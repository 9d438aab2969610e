// The import dialog: the player picks a text file of question-answer records through drive,
// folder and file lists, and every record is appended to the bank in the folder the window was
// handed, the bank the window loads.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QTreeView;

namespace vorn {

class MessageSink;

class Form5 : public QWidget {
    Q_OBJECT

public:
    // Imports go to vorn.dat in programFolder, the bank the main window loads.
    Form5(QWidget& mainWindow, MessageSink& messages, QString programFolder);

private:
    void CreateControls();
    void ListDrives();
    void ShowDrive(const QString& root);
    void ShowFolder(const QString& folder);
    void ChooseFile(const QString& name);
    void Import();

    MessageSink& messages_;
    const QString programFolder_;
    // The folder File1 lists, as Dir1 chose it.
    QString folder_;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListView* File1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QFileSystemModel* files_ = nullptr;
};

}  // namespace vorn
