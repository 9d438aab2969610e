// The import dialog driven through its controls: the drive, folder and file lists, the path
// they build, and what importing a file appends to the bank in the program folder.
#include "ui/dialogs/form5.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "bank/question_bank.h"
#include "dialog_output.h"
#include "dialog_testing.h"
#include "import/import_questions.h"

namespace vorn::testing {
namespace {

const QString kSucceeded = Describe(
    MessageIcon::Question, "导入成功",
    QString::fromUtf8(kImportSucceededText) + "\n（导入文件按 GBK（代码页 936）编码读取。）");
const QString kSucceededUtf8 =
    Describe(MessageIcon::Question, "导入成功",
             QString::fromUtf8(kImportSucceededText) + "\n（导入文件按 UTF-8 编码读取。）");
const QString kFailed =
    Describe(MessageIcon::Exclamation, "导入失败", QString::fromUtf8(kImportFailedText));

const QString kThreeRecords = QStringLiteral(
    "\"稀土矿在我国的：\",\"稀土\"\r\n"
    "\"一年有多少个月？\",\"12\"\r\n"
    "\"2008年奥运会在哪里举办？\",\"北京\"\r\n");
const QString kThreeBankRecords = QStringLiteral(
    "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n"
    "\"一年有多少个月？\",\"12\",\"ynydsgy\"\r\n"
    "\"2008年奥运会在哪里举办？\",\"北京\",\"2008nayhznljb\"\r\n");

// The bank records already there, beside the program and in the current folder.
const QString kProgramBank = QStringLiteral("\"程序旁的题\",\"旧答案\",\"cxpdt\"\r\n");
const std::vector<BankRow> kCurrentFolderBank = {{"当前文件夹的题", "答案", "dqwjjdt"}};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An import dialog whose program folder is a fresh folder of its own, away from the folder
// the harness gave the main window.
class ImportDialog {
public:
    explicit ImportDialog(Form1Harness& harness)
        : dialog(new Form5(harness.form(), harness.form().Messages(), program.path())) {
        dialog->show();
    }

    template <typename T>
    T* Find(const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QString ProgramBank() const { return program.filePath(QString::fromLatin1(kBankFileName)); }
    void Import(const QString& path) {
        Find<QLineEdit>("Text1")->setText(path);
        QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    }

    // Chooses the folder in Dir1, unfolding the tree down to it, as the player would.
    void ChooseFolder(const QString& folder) {
        auto* tree = Find<QTreeView>("Dir1");
        const QModelIndex index = static_cast<QFileSystemModel*>(tree->model())->index(folder);
        tree->scrollTo(index);
        tree->setCurrentIndex(index);
    }

    QStringList FileNames() {
        auto* list = Find<QListView>("File1");
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void ClickFile(const QString& name) {
        auto* list = Find<QListView>("File1");
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                 name, 1, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(found.front()).center());
    }

    QTemporaryDir program;
    QPointer<Form5> dialog;
};

}  // namespace

class Form5Test : public QObject {
    Q_OBJECT

private slots:
    void importAppendsToTheBankBesideTheProgram_data() {
        QTest::addColumn<QString>("source");  // written in code page 936
        // How the path is given: as it is, through the root folder as "//", or to no file at all.
        QTest::addColumn<QString>("pathForm");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("appended");
        QTest::newRow("three records")
            << kThreeRecords << "plain" << 1 << kSucceeded << kThreeBankRecords;
        QTest::newRow("empty file") << ""
                                    << "plain" << 1 << kSucceeded << "";
        QTest::newRow("record cut short")
            << "\"稀土矿在我国的：\",\"稀土\"\r\n\"一年有多少个月？\"\r\n"
            << "plain" << 1 << kFailed << "";
        QTest::newRow("missing file") << kThreeRecords << "missing" << 1 << kFailed << "";
        QTest::newRow("same file twice")
            << kThreeRecords << "plain" << 2 << kSucceeded << kThreeBankRecords + kThreeBankRecords;
        QTest::newRow("path through the root folder as //")
            << kThreeRecords << "doubled" << 1 << kSucceeded << kThreeBankRecords;
    }

    void importAppendsToTheBankBesideTheProgram() {
        QFETCH(QString, source);
        QFETCH(QString, pathForm);
        QFETCH(int, times);
        QFETCH(QString, message);
        QFETCH(QString, appended);
        Form1Harness harness(&kCurrentFolderBank);
        const QByteArray currentBank = FileBytes(harness.File(kBankFileName));
        QVERIFY(!currentBank.isEmpty());
        ImportDialog import(harness);
        WriteFile(import.ProgramBank(), Cp936(kProgramBank));
        QTemporaryDir sources;
        const QString file = sources.filePath(QStringLiteral("题库.txt"));
        if (pathForm != "missing") WriteFile(file, Cp936(source));
        // "/" and the path from the root: what choosing a file in the root folder gives.
        const QString path =
            pathForm == "doubled" ? "/" + QFileInfo(file).absoluteFilePath() : file;
        QVERIFY(path.startsWith(pathForm == "doubled" ? "//" : "/") && !path.startsWith("///"));

        QStringList expected;
        for (int run = 0; run < times; ++run) {
            import.Import(path);
            expected << message;
        }
        QCOMPARE(Describe(harness.messages()), expected);
        QCOMPARE(FileBytes(import.ProgramBank()), Cp936(kProgramBank + appended));
        // The current folder's bank is another file; the import leaves it alone.
        QCOMPARE(FileBytes(harness.File(kBankFileName)), currentBank);
        QVERIFY(import.dialog->isVisible());
        QCOMPARE(import.Find<QLineEdit>("Text1")->text(), path);
    }

    // The dialog the menu opens appends to the very bank the window loads at its next start.
    void importFromTheMenuAppendsToTheBankTheWindowLoads() {
        Form1Harness harness(&kCurrentFolderBank);
        harness.form().Startup();
        const QByteArray bank = FileBytes(harness.File(kBankFileName));
        harness.Find<QAction>("getin")->trigger();
        auto* dialog = harness.Find<Form5>("Form5");
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QTemporaryDir sources;
        const QString file = sources.filePath(QStringLiteral("题库.txt"));
        WriteFile(file, Cp936(kThreeRecords));
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
        QCOMPARE(Describe(harness.messages()), QStringList{kSucceeded});
        QCOMPARE(FileBytes(harness.File(kBankFileName)), bank + Cp936(kThreeBankRecords));
    }

    // Most lists on Linux are UTF-8: read as code page 936 they would garble the bank for good.
    void listsAreReadInTheirOwnEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("appended");
        QTest::newRow("UTF-8") << kThreeRecords.toUtf8() << kSucceededUtf8
                               << Cp936(kThreeBankRecords);
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + kThreeRecords.toUtf8() << kSucceededUtf8
            << Cp936(kThreeBankRecords);
        QTest::newRow("code page 936")
            << Cp936(kThreeRecords) << kSucceeded << Cp936(kThreeBankRecords);
        QTest::newRow("ASCII only") << QByteArray("\"Q1\",\"A1\"\r\n") << kSucceeded
                                    << QByteArray("\"Q1\",\"A1\",\"Q1\"\r\n");
        // Half of it would be stored garbled for good: none of it is taken.
        QTest::newRow("UTF-8 amid code page 936")
            << Cp936(kThreeRecords.section('\n', 0, 1) + '\n') +
                   kThreeRecords.section('\n', 2).toUtf8()
            << Describe(
                   MessageIcon::Exclamation, "导入失败",
                   QStringLiteral("导入文件第 3 行不是 GBK（代码页 936）编码的文字，没有导入任何"
                                  "题目。请把整个文件存为同一种编码后再导入。"))
            << QByteArray();
    }

    void listsAreReadInTheirOwnEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QByteArray, appended);
        Form1Harness harness;
        ImportDialog import(harness);
        QTemporaryDir sources;
        const QString file = sources.filePath(QStringLiteral("list.txt"));
        WriteFile(file, bytes);
        import.Import(file);
        QCOMPARE(Describe(harness.messages()), QStringList{message});
        QCOMPARE(FileBytes(import.ProgramBank()), appended);
    }

    void emptyPathIsRefused() {
        Form1Harness harness;
        ImportDialog import(harness);
        import.Import(QString());
        QCOMPARE(Describe(harness.messages()),
                 QStringList{Describe(MessageIcon::Information, "提示", "文件名不能为空哦！")});
        QVERIFY(!QFileInfo::exists(import.ProgramBank()));
        QVERIFY(import.dialog->isVisible());
    }

    void cancelCloses() {
        Form1Harness harness;
        ImportDialog import(harness);
        QTest::mouseClick(import.Find<QPushButton>("Command1"), Qt::LeftButton);
        DeleteClosedWindows();
        QVERIFY(import.dialog.isNull());
        QVERIFY(harness.messages().empty());
    }

    void drivesAreTheMountedFolders() {
        Form1Harness harness;
        ImportDialog import(harness);
        auto* drives = import.Find<QComboBox>("Drive1");
        QStringList roots;
        for (int i = 0; i < drives->count(); ++i) roots << drives->itemText(i);
        QVERIFY2(roots.contains("/"), qPrintable(roots.join(' ')));
        QCOMPARE(roots.removeDuplicates(), 0);
        for (const QString& root : roots) {
            QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
            QCOMPARE(QStorageInfo(root).rootPath(), root);
        }
        // The lists open on the current folder, on its drive.
        QCOMPARE(drives->currentText(), QStorageInfo(QDir::currentPath()).rootPath());
        auto* tree = import.Find<QTreeView>("Dir1");
        QCOMPARE(static_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex()),
                 QDir::currentPath());
    }

    void choosingADriveShowsItsRoot() {
        QTemporaryDir drive;
        WriteFile(drive.filePath(QStringLiteral("list.txt")), "\"q\",\"a\"\r\n");
        Form1Harness harness;
        ImportDialog import(harness);
        auto* drives = import.Find<QComboBox>("Drive1");
        auto* tree = import.Find<QTreeView>("Dir1");
        const auto* folders = static_cast<QFileSystemModel*>(tree->model());
        auto* files = import.Find<QListView>("File1");
        const auto* listed = static_cast<QFileSystemModel*>(files->model());
        // The folder model reads folders in the background; picking one it has not listed yet
        // races that reading, as no player's click can. Ask for it and wait until it is listed.
        const QModelIndex parent = folders->index(QFileInfo(drive.path()).absolutePath());
        const QString name = QFileInfo(drive.path()).fileName();
        tree->model()->fetchMore(parent);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (int row = 0; row < folders->rowCount(parent); ++row) {
                    if (folders->index(row, 0, parent).data().toString() == name) return true;
                }
                return false;
            }(),
            20000);
        // The folder stands for a volume mounted there, so the test needs no second drive.
        drives->addItem(drive.path());
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(folders->filePath(tree->currentIndex()), drive.path());
        // The drive's root is a row of its own, so the player can always come back to it.
        QCOMPARE(tree->rootIndex(), folders->index(drive.path()).parent());
        QCOMPARE(listed->filePath(files->rootIndex()), drive.path());
        QTRY_COMPARE(import.FileNames(), QStringList{"list.txt"});

        drives->setCurrentIndex(drives->findText(QStringLiteral("/")));
        QCOMPARE(folders->filePath(tree->currentIndex()), QStringLiteral("/"));
        QCOMPARE(tree->rootIndex(), QModelIndex());
        QCOMPARE(listed->filePath(files->rootIndex()), QStringLiteral("/"));
    }

    void choosingAFolderListsItsTextFiles() {
        // The folder is there before the dialog opens, as the player's files are.
        QTemporaryDir folder;
        for (const char* name : {"a.txt", "B.TXT", "c.dat", "notes.txt.bak", ".hidden.txt"}) {
            WriteFile(folder.filePath(QString::fromLatin1(name)), "\"q\",\"a\"\r\n");
        }
        QVERIFY(QDir(folder.path()).mkdir("sub.txt"));
        QVERIFY(QDir(folder.path()).mkdir("other"));
        Form1Harness harness;
        ImportDialog import(harness);

        import.ChooseFolder(folder.path());
        QTRY_COMPARE(import.FileNames(), (QStringList{"B.TXT", "a.txt"}));

        // The folder list holds folders only.
        auto* tree = import.Find<QTreeView>("Dir1");
        const QModelIndex chosen = tree->currentIndex();
        tree->expand(chosen);
        QStringList subfolders;
        QTRY_COMPARE(tree->model()->rowCount(chosen), 2);
        for (int row = 0; row < 2; ++row)
            subfolders << chosen.model()->index(row, 0, chosen).data().toString();
        subfolders.sort();
        QCOMPARE(subfolders, (QStringList{"other", "sub.txt"}));

        import.ClickFile("a.txt");
        QCOMPARE(import.Find<QLineEdit>("Text1")->text(), folder.path() + "/a.txt");
        QTest::mouseClick(import.Find<QPushButton>("Command2"), Qt::LeftButton);
        QCOMPARE(FileBytes(import.ProgramBank()), QByteArray("\"q\",\"a\",\"q\"\r\n"));
    }

    void fileInTheRootFolderGivesADoubledSlash() {
        if (!QFileInfo(QStringLiteral("/")).isWritable()) QSKIP("the root folder is read-only");
        QTemporaryFile source(QStringLiteral("/vorn-import-XXXXXX.txt"));
        QVERIFY(source.open());
        source.write(Cp936(kThreeRecords));
        source.close();
        const QString name = QFileInfo(source.fileName()).fileName();
        Form1Harness harness;
        ImportDialog import(harness);

        import.ChooseFolder(QStringLiteral("/"));
        QTRY_VERIFY(import.FileNames().contains(name));
        import.ClickFile(name);
        QCOMPARE(import.Find<QLineEdit>("Text1")->text(), "//" + name);
        QTest::mouseClick(import.Find<QPushButton>("Command2"), Qt::LeftButton);
        QCOMPARE(Describe(harness.messages()), QStringList{kSucceeded});
        QCOMPARE(FileBytes(import.ProgramBank()), Cp936(kThreeBankRecords));
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::Form5Test)
#include "form5_test.moc"
