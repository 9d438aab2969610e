// The dialogs the main window's menus open: modeless, one of a kind while open, and loaded
// afresh once closed.
#include <QPointer>
#include <QTest>

#include "dialog_testing.h"

namespace vorn::testing {

class MenuDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names the menu action, the dialog's object name and how many messages one load of
    // that dialog reports.
    void secondRequestRaisesTheOpenDialog_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("messagesPerLoad");
        // Without vorn.ini the settings dialog warns each time it loads.
        QTest::newRow("settings") << "settings"
                                  << "Form4" << 1;
        QTest::newRow("aboutme") << "aboutme"
                                 << "Form3" << 0;
    }

    void secondRequestRaisesTheOpenDialog() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(int, messagesPerLoad);
        Form1Harness harness;
        harness.form().Startup();
        const QByteArray actionName = action.toLatin1();
        const QByteArray dialogName = dialog.toLatin1();

        // A QPointer turns null once the dialog is deleted, which is how the test sees that
        // closing discards it.
        QPointer<QDialog> first = OpenFromMenu(harness, actionName, dialogName);
        QVERIFY(!first.isNull());
        QDialog* again = OpenFromMenu(harness, actionName, dialogName);
        // A second request while the dialog is open hands back the same dialog, not a new one.
        QCOMPARE(again, first.data());
        QCOMPARE(harness.form().findChildren<QDialog*>(dialog).size(), 1);
        QVERIFY(first->isVisible());
        QCOMPARE(harness.messages().size(), std::size_t(messagesPerLoad));

        first->close();
        // Once closed windows are deleted the pointer must be null, so a closed dialog is not kept
        // for reuse.
        DeleteClosedWindows();
        QVERIFY(first.isNull());
        QDialog* reopened = OpenFromMenu(harness, actionName, dialogName);
        QVERIFY(reopened != nullptr && reopened->isVisible());
        // A fresh load warns again, so the count doubles: the settings row reaches 2, the about
        // row stays at 0.
        QCOMPARE(harness.messages().size(), std::size_t(2 * messagesPerLoad));
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::MenuDialogsTest)
#include "menu_dialogs_test.moc"
