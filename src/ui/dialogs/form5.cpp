#include "ui/dialogs/form5.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <utility>

#include "bank/question_bank.h"
#include "import/import_questions.h"
#include "ui/dialogs/dialog_window.h"
#include "ui/message_sink.h"
#include "ui/placed.h"
#include "ui/program_file.h"

namespace vorn {
namespace {

// File names are bytes on disk; Qt knows how the system encodes them.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

Form5::Form5(QWidget& mainWindow, MessageSink& messages, QString programFolder)
    : QWidget(&mainWindow), messages_(messages), programFolder_(std::move(programFolder)) {
    SetUpSizableDialog(*this, mainWindow, "Form5", QStringLiteral("导入外部题库"), {4590, 3000},
                       Qt::WindowMinMaxButtonsHint);
    CreateControls();
    ListDrives();
}

void Form5::CreateControls() {
    Drive1 = Placed(new QComboBox(this), "Drive1", {0, 0, 2295, 300});

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1 = Placed(new QTreeView(this), "Dir1", {0, 300, 2295, 1980});
    Dir1->setModel(folders_);
    Dir1->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column) Dir1->hideColumn(column);

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files);
    files_->setNameFilters({QStringLiteral("*.txt")});
    // Files that do not match are left out, not shown greyed.
    files_->setNameFilterDisables(false);
    File1 = Placed(new QListView(this), "File1", {2280, 0, 2295, 2250});
    File1->setModel(files_);
    File1->setUniformItemSizes(true);

    Placed(new QLabel(QStringLiteral("导入文件："), this), "Label1", {120, 2340, 975, 255});
    Text1 = Placed(new QLineEdit(this), "Text1", {960, 2280, 3615, 270});
    auto* import =
        Placed(new QPushButton(QStringLiteral("导  入"), this), "Command2", {2640, 2600, 855, 375});
    auto* cancel =
        Placed(new QPushButton(QStringLiteral("取  消"), this), "Command1", {3720, 2600, 855, 375});

    connect(Drive1, &QComboBox::currentTextChanged, this, &Form5::ShowDrive);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) ShowFolder(folders_->filePath(current));
            });
    // A file chosen by keyboard counts as a click, as does clicking the chosen file again.
    connect(File1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) ChooseFile(files_->fileName(current));
            });
    connect(File1, &QListView::clicked, this,
            [this](const QModelIndex& index) { ChooseFile(files_->fileName(index)); });
    connect(import, &QPushButton::clicked, this, &Form5::Import);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// The drives are the mounted volumes that hold folders; the lists open on the current folder.
void Form5::ListDrives() {
    const QString current = QDir::currentPath();
    const QString currentRoot = QStorageInfo(current).rootPath();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() &&
            !roots.contains(root)) {
            roots << root;
        }
    }
    const QSignalBlocker quiet(Drive1);
    Drive1->addItems(roots);
    Drive1->setCurrentIndex(Drive1->findText(currentRoot));
    ShowDrive(currentRoot);
    const QModelIndex folder = folders_->index(current);
    Dir1->setCurrentIndex(folder);
    Dir1->scrollTo(folder);
}

// The drive's root is a row of its own, so the player can always come back to it.
void Form5::ShowDrive(const QString& root) {
    const QModelIndex rootIndex = folders_->setRootPath(root);
    Dir1->setRootIndex(rootIndex.parent());
    Dir1->setCurrentIndex(rootIndex);
    ShowFolder(root);
}

void Form5::ShowFolder(const QString& folder) {
    folder_ = folder;
    File1->setRootIndex(files_->setRootPath(folder));
}

// The root folder's path already ends in "/", which gives "//name": that still opens.
void Form5::ChooseFile(const QString& name) { Text1->setText(folder_ + QLatin1Char('/') + name); }

void Form5::Import() {
    MessageSink& messages = messages_;
    const QString path = Text1->text();
    if (path.isEmpty()) {
        messages.Show(MessageIcon::Information, QStringLiteral("提示"),
                      QStringLiteral("文件名不能为空哦！"));
        return;
    }
    // Most lists written on Linux are UTF-8; read as code page 936 they would be garbled for good.
    const ImportOutcome outcome = ImportQuestions(
        LocalPath(path), ProgramFile(programFolder_, kBankFileName), ImportSourceEncoding::Detect);
    if (outcome.ok) {
        messages.Show(MessageIcon::Question, QStringLiteral("导入成功"),
                      QString::fromStdString(ImportSucceededMessage(outcome.read)));
    } else {
        messages.Show(MessageIcon::Exclamation, QStringLiteral("导入失败"),
                      QString::fromStdString(ImportFailedMessage(outcome)));
    }
}

}  // namespace vorn
