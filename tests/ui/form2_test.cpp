// The add-question dialog driven through its controls: focus and tab order, the checks on what
// the player typed, the record it appends in code page 936, a bank file it cannot write, and the
// notice about the next start when it closes.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "bank/question_bank.h"
#include "dialog_output.h"
#include "dialog_testing.h"
#include "unprivileged_run.h"

namespace vorn::testing {
namespace {

// The expected messages, in the form Describe gives the recorded ones, so whole message lists can
// be compared.
const QString kAdded = Describe(MessageIcon::Information, "提示", "添加成功!");
const QString kIncomplete = Describe(MessageIcon::Information, "提示", "请将所有内容填写完整！");
const QString kHalfWidth = Describe(MessageIcon::Information, "语法错误",
                                    "您输入的题目或答案包含半角字符“\"”，请将其改为全角字符。");
const QString kNextStart =
    Describe(MessageIcon::Information, "提示", "您添加的新题目将在下次启动本软件的时候载入。");

// The add dialog as the player opens it, from the main window's menu.
class AddDialog {
public:
    // The dialog is opened from the menu and found among the main window's children; the QPointer
    // turns null once it is deleted.
    explicit AddDialog(Form1Harness& harness) {
        harness.Find<QAction>("addnew")->trigger();
        dialog = harness.Find<QWidget>("Form2");
    }

    QLineEdit* Box(const char* name) { return dialog->findChild<QLineEdit*>(name); }
    void Click(const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Fills both boxes and presses the add button.
    void Add(const QString& question, const QString& answer) {
        Box("Text1")->setText(question);
        Box("Text2")->setText(answer);
        Click("Command1");
    }

    QPointer<QWidget> dialog;
};

// What the bank path holds: a folder's entries, a link's target, or a file's bytes.
QString Snapshot(const QString& path) {
    const QFileInfo info(path);
    // The link test comes first, so a link into a folder shows as a link and not as a folder.
    if (info.isSymLink()) return "link to " + info.symLinkTarget();
    if (info.isDir()) return "folder of " + QDir(path).entryList(QDir::NoDotAndDotDot).join(',');
    return "file " + FileBytes(path).toHex();
}

}  // namespace

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    void focusStartsInTheQuestionAndTabsInOrder() {
        Form1Harness harness;
        AddDialog add(harness);
        // Waiting for activation makes the focus widget belong to the dialog before tabbing
        // starts.
        QVERIFY(QTest::qWaitForWindowActive(add.dialog));
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Five tabs visit all five controls and wrap back to Text1.
        for (int press = 0; press < 5; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"Text1", "Text2", "Command1", "Command2", "Command3", "Text1"}));
    }

    void addingWritesOneBankLineInCodePage936() {
        Form1Harness harness;
        AddDialog add(harness);
        add.Add(QStringLiteral("稀土矿在我国的："), QStringLiteral("稀土"));

        // One record: three quoted fields separated by commas and ended with CRLF, the first two
        // in code page 936 and the third in lowercase letters.
        const QByteArray expected = "\"" + QByteArray::fromHex("cfa1cdc1bff3d4daced2b9fab5c4a3ba") +
                                    "\",\"" + QByteArray::fromHex("cfa1cdc1") +
                                    "\",\"xtkzwgd\"\r\n";
        QCOMPARE(FileBytes(harness.File(kBankFileName)), expected);
        QCOMPARE(Describe(harness.messages()), QStringList{kAdded});
        // After a successful add both boxes are emptied and the dialog stays open for the next
        // record.
        QCOMPARE(add.Box("Text1")->text(), QString());
        QCOMPARE(add.Box("Text2")->text(), QString());
        QVERIFY(add.dialog->isVisible());
    }

    void checksWhatWasTyped_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        // The bank line an accepted record gives; nothing for a refused one.
        QTest::addColumn<QString>("line");
        QTest::newRow("empty question") << ""
                                        << "稀土" << kIncomplete << "";
        QTest::newRow("empty answer") << "稀土矿在我国的："
                                      << "" << kIncomplete << "";
        QTest::newRow("both empty") << ""
                                    << "" << kIncomplete << "";
        // An empty question with a quote as the answer reports the empty box, so emptiness is
        // checked before the characters.
        QTest::newRow("empty box before a quote") << ""
                                                  << "\"" << kIncomplete << "";
        QTest::newRow("quote in the question") << "\"稀土\"矿"
                                               << "稀土" << kHalfWidth << "";
        QTest::newRow("quote in the answer") << "稀土矿在我国的："
                                             << "\"稀土\"" << kHalfWidth << "";
        // As the rows show, a hyphen-minus is refused in the answer but accepted in the question,
        // and a full-width hyphen is accepted in the answer.
        QTest::newRow("hyphen-minus in the answer") << "两个数之间"
                                                    << "1-2" << kHalfWidth << "";
        QTest::newRow("full-width quote in the question")
            << "“稀土”是什么？"
            << "矿" << kAdded << "\"“稀土”是什么？\",\"矿\",\"xtssm\"";
        QTest::newRow("hyphen-minus in the question")
            << "1-2等于几？"
            << "负一" << kAdded << "\"1-2等于几？\",\"负一\",\"12dyj\"";
        QTest::newRow("full-width hyphen in the answer")
            << "二减一等于？"
            << "1－2" << kAdded << "\"二减一等于？\",\"1－2\",\"ejydy\"";
    }

    void checksWhatWasTyped() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(QString, line);
        Form1Harness harness;
        AddDialog add(harness);
        add.Add(question, answer);

        QCOMPARE(Describe(harness.messages()), QStringList{message});
        const bool accepted = !line.isEmpty();
        // A refused record leaves no bank file at all, not even an empty one.
        QCOMPARE(QFileInfo::exists(harness.File(kBankFileName)), accepted);
        // Cp936 converts the expected line to code page 936 so that it compares with the raw file
        // bytes.
        QCOMPARE(FileBytes(harness.File(kBankFileName)),
                 accepted ? Cp936(line + "\r\n") : QByteArray());
        // A refused record stays in the boxes to be corrected.
        QCOMPARE(add.Box("Text1")->text(), accepted ? QString() : question);
        QCOMPARE(add.Box("Text2")->text(), accepted ? QString() : answer);
        QVERIFY(add.dialog->isVisible());
    }

    void clearEmptiesBothBoxes() {
        Form1Harness harness;
        AddDialog add(harness);
        add.Box("Text1")->setText(QStringLiteral("稀土矿在我国的："));
        add.Box("Text2")->setText(QStringLiteral("稀土"));
        // The clear button writes nothing and shows no message.
        add.Click("Command2");
        QCOMPARE(add.Box("Text1")->text(), QString());
        QCOMPARE(add.Box("Text2")->text(), QString());
        QVERIFY(!QFileInfo::exists(harness.File(kBankFileName)));
        QVERIFY(harness.messages().empty());
    }

    void bankThatCannotBeWrittenIsReported_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder named vorn.dat") << "folder";
        QTest::newRow("a link into a missing folder") << "dangling";
        QTest::newRow("a link to a full device") << "full";
        QTest::newRow("a read-only file") << "read-only";
    }

    // A read-only file stops every user but root: as root it is tried as an unprivileged user.
    void bankThatCannotBeWrittenIsReported() {
        QFETCH(QString, kind);
        // Only the read-only case depends on who runs the test.
        if (kind != "read-only") {
            BankThatCannotBeWrittenIsReported(kind);
            return;
        }
        const UnprivilegedRun run =
            RunWherePermissionsApply([&kind] { BankThatCannotBeWrittenIsReported(kind); },
                                     [] { return QTest::currentTestFailed(); });
        // Running as root with no unprivileged user named skips the test rather than passing it.
        if (run == UnprivilegedRun::NoUser) {
            QSKIP("root ignores permission bits: name an unprivileged user in VORN_TEST_USER");
        }
        QVERIFY(run == UnprivilegedRun::Passed);
    }

    void closingTellsAboutTheNextStart_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("added");
        // Each row closes the dialog either with Command3 or through its window, with or without a
        // record added first.
        QTest::newRow("Command3, nothing added") << true << false;
        QTest::newRow("Command3, after adding") << true << true;
        QTest::newRow("window frame, nothing added") << false << false;
        QTest::newRow("window frame, after adding") << false << true;
    }

    void closingTellsAboutTheNextStart() {
        QFETCH(bool, byButton);
        QFETCH(bool, added);
        Form1Harness harness;
        AddDialog add(harness);
        if (added) add.Add(QStringLiteral("稀土矿在我国的："), QStringLiteral("稀土"));
        if (byButton) {
            add.Click("Command3");
        } else {
            QVERIFY(add.dialog->windowHandle() != nullptr);
            add.dialog->windowHandle()->close();
        }
        // Closing deletes the dialog, which the null QPointer confirms.
        DeleteClosedWindows();
        QVERIFY(add.dialog.isNull());
        const QStringList expected =
            added ? QStringList{kAdded, kNextStart} : QStringList{kNextStart};
        QCOMPARE(Describe(harness.messages()), expected);
    }

    void endingTheProgramClosesWithoutTheNotice() {
        Form1Harness harness;
        harness.form().Startup();
        AddDialog add(harness);
        add.Add(QStringLiteral("稀土矿在我国的："), QStringLiteral("稀土"));
        // Unsaved text is left in the box; the dialog still closes without asking.
        add.Box("Text1")->setText(QStringLiteral("还没添加的题目"));
        harness.Find<QAction>("getin")->trigger();
        QPointer<QWidget> import = harness.Find<QWidget>("Form5");

        // Ending the program closes both dialogs with no next-start notice, so only the earlier
        // add message is recorded.
        harness.Find<QAction>("exitprog")->trigger();
        DeleteClosedWindows();
        QVERIFY(add.dialog.isNull());
        QVERIFY(import.isNull());
        QVERIFY(!harness.form().isVisible());
        QCOMPARE(Describe(harness.messages()), QStringList{kAdded});
    }

private:
    // Spoils the bank path in the given way, confirms that a direct AppendRecord fails and changes
    // nothing, then checks the dialog's report.
    static void BankThatCannotBeWrittenIsReported(const QString& kind) {
        Form1Harness harness;
        if (kind == "folder") {
            // The folder gets an entry, so its snapshot lists "inside" and any change to it shows.
            QVERIFY(QDir().mkdir(harness.File(kBankFileName)));
            QVERIFY(QDir().mkdir(harness.File(kBankFileName) + "/inside"));
        } else if (kind == "dangling") {
            // A relative target inside a folder that does not exist, so the link cannot be
            // followed.
            QVERIFY(QFile::link("missing/" + QString::fromLatin1(kBankFileName),
                                harness.File(kBankFileName)));
        } else if (kind == "full") {
            if (!QFileInfo::exists("/dev/full")) QSKIP("this system has no /dev/full");
            // /dev/full accepts opening, but every write to it fails for lack of space.
            QVERIFY(QFile::link("/dev/full", harness.File(kBankFileName)));
        } else {
            QFile bank(harness.File(kBankFileName));
            QVERIFY(bank.open(QIODevice::WriteOnly));
            bank.write(Cp936("\"旧题\",\"旧答案\",\"jt\"\r\n"));
            bank.close();
            // Read permission only, for owner, group and others.
            QVERIFY(bank.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QString before = Snapshot(harness.File(kBankFileName));
        // A direct append must fail first; otherwise the setup has not blocked writing and the
        // dialog's check would mean nothing.
        QVERIFY2(!AppendRecord(harness.File(kBankFileName).toStdString(), "探", "测", "t"),
                 "the bank could be written");
        QCOMPARE(Snapshot(harness.File(kBankFileName)), before);

        AddDialog add(harness);
        add.Add(QStringLiteral("稀土矿在我国的："), QStringLiteral("稀土"));
        // Exactly one message, an exclamation titled 错误 naming the bank file, while both boxes
        // keep what was typed.
        QCOMPARE(harness.messages().size(), std::size_t{1});
        const RecordedMessage& told = harness.messages().front();
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.title, QStringLiteral("错误"));
        QVERIFY2(told.text.contains(QStringLiteral("没有添加")), qPrintable(told.text));
        QVERIFY2(told.text.contains(QString::fromLatin1(kBankFileName)), qPrintable(told.text));
        QVERIFY(add.dialog->isVisible());
        QCOMPARE(add.Box("Text1")->text(), QStringLiteral("稀土矿在我国的："));
        QCOMPARE(add.Box("Text2")->text(), QStringLiteral("稀土"));
        // The dialog's failed attempt also leaves the bank path exactly as it was.
        QCOMPARE(Snapshot(harness.File(kBankFileName)), before);
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::Form2Test)
#include "form2_test.moc"
