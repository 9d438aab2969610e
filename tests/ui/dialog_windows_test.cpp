// The add-question and import dialogs as windows: opened from the main window's menu, modeless
// and one of a kind, with the main window's icon, their sizes, and their controls' captions and
// places, which stay put when the window is resized.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "dialog_testing.h"

namespace vorn::testing {
namespace {

// The add and import dialogs are windows of their own rather than QDialogs.
QWidget* OpenWindowFromMenu(Form1Harness& harness, const QString& action, const QString& dialog) {
    // Finds the menu action among the main window's children by object name and triggers it, so
    // the dialog opens as it does from the menu.
    harness.form().findChild<QAction*>(action)->trigger();
    // The dialog is then looked up as a child of the main window by object name; this only finds
    // it if the dialog is parented to that window.
    return harness.form().findChild<QWidget*>(dialog);
}

}  // namespace

class DialogWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the menu action, the dialog's object name, its title, its size in pixels from
    // the design's twips, and whether it has minimise and maximise buttons.
    void menuOpensTheDialog_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("minMaxButtons");
        QTest::newRow("addnew") << "addnew"
                                << "Form2"
                                << "添加题目" << QSize(TwipsToPixels(6165), TwipsToPixels(1275))
                                << false;
        QTest::newRow("getin") << "getin"
                               << "Form5"
                               << "导入外部题库" << QSize(TwipsToPixels(4590), TwipsToPixels(3000))
                               << true;
    }

    void menuOpensTheDialog() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        QFETCH(bool, minMaxButtons);
        Form1Harness harness;
        harness.form().show();
        QWidget* window = OpenWindowFromMenu(harness, action, dialog);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        // Modeless: the main window goes on taking input while the dialog is open.
        QVERIFY(!window->isModal());
        // No modal widget is active, so nothing blocks input to the main window.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), client);
        QVERIFY(!window->windowIcon().isNull());
        // Equal cache keys mean the dialog shows the main window's own icon rather than one that
        // merely looks alike.
        QCOMPARE(window->windowIcon().cacheKey(), harness.form().windowIcon().cacheKey());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minMaxButtons);
        QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), minMaxButtons);
        // Sizable: nothing holds the window to its design size.
        QCOMPARE(window->minimumSize(), QSize(0, 0));
        QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Only the last family in the list is checked, so other families may come before it.
        QCOMPARE(window->font().families().last(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(window->font().pointSizeF(), 9.0);
    }

    void askingAgainRaisesTheOpenDialog_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("addnew") << "addnew"
                                << "Form2";
        QTest::newRow("getin") << "getin"
                               << "Form5";
    }

    void askingAgainRaisesTheOpenDialog() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        Form1Harness harness;
        harness.form().show();
        // A QPointer turns null once the widget is deleted, which the check after closing relies
        // on.
        QPointer<QWidget> first = OpenWindowFromMenu(harness, action, dialog);
        // Text typed here marks this instance: finding it still there after asking again shows the
        // same window was raised, not a new one made.
        first->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("typed before"));
        // The main window takes focus first, so the later wait for the dialog to be active shows
        // the second request brought it forward.
        harness.form().activateWindow();
        QCOMPARE(OpenWindowFromMenu(harness, action, dialog), first.data());
        QCOMPARE(harness.form().findChildren<QWidget*>(dialog).size(), 1);
        QCOMPARE(first->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("typed before"));
        QVERIFY(QTest::qWaitForWindowActive(first));

        // Once closed it is gone, and the next opening starts afresh.
        first->close();
        // Flushes deferred deletions; first becomes null only if closing the dialog scheduled its
        // deletion.
        DeleteClosedWindows();
        QVERIFY(first.isNull());
        QWidget* second = OpenWindowFromMenu(harness, action, dialog);
        QVERIFY(second != nullptr);
        // An empty first box shows this is a new window, not the old one kept hidden.
        QCOMPARE(second->findChild<QLineEdit*>("Text1")->text(), QString());
    }

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        // Derives the action from the dialog: Form2 gives addnew and any other name gives getin;
        // rows are named like Form2.Label1.
        const auto row = [](const char* dialog, const char* control, const char* className,
                            const char* caption, QRect place) {
            const QString action = QString::fromLatin1(dialog) == "Form2" ? "addnew" : "getin";
            QTest::addRow("%s.%s", dialog, control)
                << action << QString::fromLatin1(dialog) << QString::fromLatin1(control)
                << QString::fromLatin1(className) << QString::fromUtf8(caption) << place;
        };
        row("Form2", "Label1", "QLabel", "题目:", TwipsToPixelRect(120, 160, 495, 255));
        row("Form2", "Text1", "QLineEdit", "", TwipsToPixelRect(600, 120, 4695, 270));
        row("Form2", "Label2", "QLabel", "答案:", TwipsToPixelRect(120, 520, 495, 255));
        row("Form2", "Text2", "QLineEdit", "", TwipsToPixelRect(600, 480, 4695, 270));
        // The class name is compared in full, namespace included, as metaObject()->className()
        // reports it.
        row("Form2", "Label3", "vorn::StatusLabel", "请不要在题目和答案中出现半角字符引号\"",
            TwipsToPixelRect(5400, 120, 735, 975));
        row("Form2", "Command1", "QPushButton", "添加", TwipsToPixelRect(1200, 840, 855, 375));
        row("Form2", "Command2", "QPushButton", "清空", TwipsToPixelRect(2520, 840, 855, 375));
        row("Form2", "Command3", "QPushButton", "退出", TwipsToPixelRect(3840, 840, 855, 375));
        row("Form5", "Drive1", "QComboBox", "", TwipsToPixelRect(0, 0, 2295, 300));
        row("Form5", "Dir1", "QTreeView", "", TwipsToPixelRect(0, 300, 2295, 1980));
        row("Form5", "File1", "QListView", "", TwipsToPixelRect(2280, 0, 2295, 2250));
        row("Form5", "Label1", "QLabel", "导入文件：", TwipsToPixelRect(120, 2340, 975, 255));
        row("Form5", "Text1", "QLineEdit", "", TwipsToPixelRect(960, 2280, 3615, 270));
        row("Form5", "Command2", "QPushButton", "导  入", TwipsToPixelRect(2640, 2600, 855, 375));
        row("Form5", "Command1", "QPushButton", "取  消", TwipsToPixelRect(3720, 2600, 855, 375));
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        Form1Harness harness;
        // The main window is not shown here; the dialog's controls are checked all the same.
        QWidget* window = OpenWindowFromMenu(harness, action, dialog);
        QWidget* widget = window->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        // Each control must sit directly in the dialog window, and its geometry is in the window's
        // coordinates.
        QCOMPARE(widget->parentWidget(), window);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        // The drive list's items are the system's volumes, checked with the import dialog.
        if (className != "QComboBox") QCOMPARE(Caption(widget), caption);
        QCOMPARE(widget->geometry(), place);

        // At three times and at half the size the place must not change, so no layout may stretch
        // or move the controls.
        for (const QSize size : {window->size() * 3, window->size() / 2}) {
            window->resize(size);
            // QTRY_COMPARE retries until the size matches or its timeout runs out.
            QTRY_COMPARE(window->size(), size);
            QCOMPARE(widget->geometry(), place);
        }
    }
};

}  // namespace vorn::testing

// Makes the application and runs each private slot, feeding it each row of its _data slot.
QTEST_MAIN(vorn::testing::DialogWindowsTest)
#include "dialog_windows_test.moc"
