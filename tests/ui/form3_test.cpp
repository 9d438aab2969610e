// The about dialog, opened from the real main window's menu: its window, its controls and
// their texts, and that every text fits where it is shown.
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialog_testing.h"
#include "ui/status_label.h"

namespace vorn::testing {

class Form3Test : public QObject {
    Q_OBJECT

private slots:
    // Only this slot and the close slot call Startup before opening; the rest open the dialog from
    // a main window that has not been started. Fixed size is shown by equal minimum and maximum
    // sizes, not just by the current size.
    void windowIsAFixedModelessDialog() {
        Form1Harness harness;
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("关于Morvane答题器V1.55"));
        QCOMPARE(dialog->size(), QSize(524, 325));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal cache keys mean both icons share the same underlying image data, so the dialog
        // shows the main window's icon.
        QCOMPARE(dialog->windowIcon().cacheKey(), harness.form().windowIcon().cacheKey());
        // Opening the about dialog must record no message box at all.
        QVERIFY(harness.messages().empty());
    }

    // Each row gives a control's object name, its exact run-time class and its design rectangle in
    // twips, which TwipsToPixelRect turns into the pixel geometry the control must have.
    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label2") << "Label2"
                                << "QLabel" << TwipsToPixelRect(720, 120, 6135, 345);
        QTest::newRow("Label1") << "Label1"
                                << "vorn::StatusLabel" << TwipsToPixelRect(0, 480, 7815, 1695);
        QTest::newRow("List1") << "List1"
                               << "QListWidget" << TwipsToPixelRect(0, 2160, 7815, 2205);
        QTest::newRow("Label3") << "Label3"
                                << "QLabel" << TwipsToPixelRect(120, 4560, 2175, 255);
        QTest::newRow("Command1") << "Command1"
                                  << "QPushButton" << TwipsToPixelRect(6360, 4440, 1335, 375);
    }

    // Every slot builds its own Form1Harness, so no dialog, setting or message carries over from
    // one row or slot to the next.
    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, place);
        Form1Harness harness;
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        auto* control = dialog->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // The meta-object's class name is the full namespaced name and is compared exactly, so a
        // QLabel subclass such as vorn::StatusLabel never passes as "QLabel".
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        // The direct parent must be the dialog, so the geometry compared below is in the dialog's
        // own coordinates.
        QCOMPARE(control->parentWidget(), dialog);
        QCOMPARE(control->geometry(), place);
    }

    void noticeIsOneLineInHeiTi() {
        Form1Harness harness;
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        auto* notice = dialog->findChild<QLabel*>("Label2");
        const QFont font = notice->font();
        QCOMPARE(font.pointSizeF(), 12.0);
        QCOMPARE(font.families().first(), QStringLiteral("黑体"));
        // inFontUcs4 asks whether the font actually resolved has a glyph for this character, so
        // the check fails if the requested family is missing and a font without that glyph stands
        // in.
        QVERIFY(QFontMetrics(font).inFontUcs4(U'费'));
        QVERIFY(!notice->text().isEmpty());
        QVERIFY(!notice->text().contains('\n'));
        // The text holds no line break, so its whole advance must fit the label's width or the
        // single line would be clipped.
        QVERIFY(QFontMetrics(font).horizontalAdvance(notice->text()) <= notice->width());
    }

    // A title line, a first paragraph, a second one, a blank line and a third one.
    void introductionHasTitleAndThreeParagraphs() {
        Form1Harness harness;
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        auto* introduction = dialog->findChild<QLabel*>("Label1");
        QVERIFY(introduction->frameShape() != QFrame::NoFrame);
        const QStringList lines = introduction->text().split('\n');
        QCOMPARE(lines.size(), 5);
        // The title line opens with a full-width space; trimmed() removes it because that
        // character counts as whitespace, leaving the bare title to compare.
        QVERIFY(lines[0].startsWith(QStringLiteral("　")));
        QCOMPARE(lines[0].trimmed(), QStringLiteral("Morvane答题器V1.55"));
        for (const int paragraph : {1, 2, 4}) QVERIFY(!lines[paragraph].isEmpty());
        QVERIFY(lines[3].isEmpty());
        const QString text = introduction->text();
        for (const char* told :
             {"vorn", "关键字查询", "拼音查询", "xtkzwgd", "键盘监控", "回车", "Ctrl", "四次F11"}) {
            // fromUtf8 reads each narrow literal as UTF-8; the term itself is the failure text,
            // naming whichever one is missing.
            QVERIFY2(text.contains(QString::fromUtf8(told)), told);
        }
    }

    void releaseNotesAreTwelveLinesThatFit() {
        Form1Harness harness;
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        auto* notes = dialog->findChild<QListWidget*>("List1");
        // At most the design's 9.75 pt (13 px at 96 dpi), made smaller only to fit twelve rows.
        QVERIFY(QFontInfo(notes->font()).pixelSize() <= 13);
        QCOMPARE(notes->font().families().first(), QStringLiteral("宋体"));
        // Each of the twelve rows must lie wholly inside the viewport, so none is cut off or needs
        // scrolling.
        QCOMPARE(notes->count(), 12);
        for (int row = 0; row < notes->count(); ++row) {
            QVERIFY2(notes->viewport()->rect().contains(notes->visualItemRect(notes->item(row))),
                     qPrintable(QStringLiteral("row %1 is not wholly shown").arg(row)));
        }
        QVERIFY(notes->item(0)->text().contains(QStringLiteral("1.55")));
        QVERIFY(notes->item(11)->text().contains(QStringLiteral("vorn 项目")));
        const QFontMetrics metrics(notes->font());
        for (int row = 0; row < notes->count(); ++row) {
            const QString line = notes->item(row)->text();
            QVERIFY2(!line.isEmpty(), qPrintable(QString::number(row)));
            // Strictly narrower than the viewport, so no row is clipped at the right edge or needs
            // a horizontal scroll bar.
            QVERIFY2(metrics.horizontalAdvance(line) < notes->viewport()->width(),
                     qPrintable(line));
        }
    }

    void authorLineIsBlueAndCloseCloses() {
        Form1Harness harness;
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "aboutme", "Form3");
        auto* author = dialog->findChild<QLabel*>("Label3");
        // The blue is read from the label's own palette role for text, so a style sheet colour
        // would not satisfy this.
        QCOMPARE(author->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(author->text().contains(QStringLiteral("vorn 项目")));
        QVERIFY(QFontMetrics(author->font()).horizontalAdvance(author->text()) <= author->width());

        auto* close = dialog->findChild<QPushButton*>("Command1");
        QCOMPARE(close->text(), QStringLiteral("关    闭"));
        QTest::mouseClick(close, Qt::LeftButton);
        // Closing only has to hide the dialog here; the main window stays visible.
        QVERIFY(!dialog->isVisible());
        QVERIFY(harness.form().isVisible());
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::Form3Test)
#include "form3_test.moc"
