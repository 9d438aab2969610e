// Qt's own texts are Chinese once its translations are loaded, as the program does at start: the
// message boxes' button and the query box's context menu.
#include "ui/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "form1_harness.h"
#include "ui/message_sink.h"

namespace vorn::testing {

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LoadQtTranslations(*QCoreApplication::instance())); }

    void messageBoxButtonIsChinese() {
        QStringList buttons;
        // The box is modal: read it from inside its own event loop, then close it.
        QTimer::singleShot(0, [&buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
            box->accept();
        });
        MessageBoxSink().Show(MessageIcon::Information, QStringLiteral("提示"),
                              QStringLiteral("添加成功!"));
        QCOMPARE(buttons, QStringList{QStringLiteral("确定")});
    }

    void queryBoxContextMenuIsChinese_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("undo") << "&Undo"
                              << "撤消(&U)";
        QTest::newRow("cut") << "Cu&t"
                             << "剪切(&T)";
        QTest::newRow("copy") << "&Copy"
                              << "复制(&C)";
        QTest::newRow("paste") << "&Paste"
                               << "粘贴(&P)";
        QTest::newRow("select all") << "Select All"
                                    << "全选";
    }

    void queryBoxContextMenuIsChinese() {
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        Form1Harness harness;
        const std::unique_ptr<QMenu> menu(
            harness.Find<QLineEdit>("Text1")->createStandardContextMenu());
        QStringList entries;
        // An entry reads its text, a tab and its shortcut.
        for (QAction* action : menu->actions()) entries << action->text().section('\t', 0, 0);
        QVERIFY2(entries.contains(chinese), qPrintable(entries.join(", ")));
        QVERIFY(!entries.contains(english));
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::QtTranslationsTest)
#include "qt_translations_test.moc"
