// Every label of every window shows its whole text at the window's design size, with the fonts
// the program installs: a text cut off at an edge draws less than the same label given room.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "dialog_testing.h"

namespace vorn::testing {
namespace {

// Room enough for any text of the windows to spread into.
constexpr int kRoom = 200;

// The pixels the label's text changes, the label drawn with it against the label drawn without;
// only those off its contents (on its frame or margins) when asked.
int TextPixels(QLabel& label, bool offContents = false) {
    const QImage drawn = label.grab().toImage();
    const QString text = label.text();
    label.setText(QString());
    const QImage empty = label.grab().toImage();
    label.setText(text);
    const QRect contents = label.contentsRect();
    int pixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (offContents && contents.contains(x, y)) continue;
            pixels += drawn.pixel(x, y) != empty.pixel(x, y);
        }
    }
    return pixels;
}

// Given room below (and beside, when it does not wrap its lines), a label that showed its whole
// text draws no more of it. The room is added on both sides so that a centred text only moves by
// whole pixels and is drawn the same.
void CheckWholeTextShows(QLabel& label) {
    const QSize design = label.size();
    const int atDesignSize = TextPixels(label);
    label.resize(design.width() + (label.wordWrap() ? 0 : 2 * kRoom), design.height() + 2 * kRoom);
    const int withRoom = TextPixels(label);
    label.resize(design);
    QVERIFY2(atDesignSize > 0, qPrintable(label.objectName()));
    // Drawn over its own frame is cut off too, just less visibly.
    QVERIFY2(TextPixels(label, true) == 0,
             qPrintable(QStringLiteral("%1 \"%2\": drawn over its frame")
                            .arg(label.objectName(), label.text())));
    QVERIFY2(atDesignSize == withRoom,
             qPrintable(QStringLiteral("%1 \"%2\": %3 of %4 pixels of its text show")
                            .arg(label.objectName(), label.text())
                            .arg(atDesignSize)
                            .arg(withRoom)));
}

}  // namespace

class LabelsFitTest : public QObject {
    Q_OBJECT

private slots:
    void everyLabelShowsItsWholeText_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << ""
                                     << "Form1";
        QTest::newRow("add") << "addnew"
                             << "Form2";
        QTest::newRow("about") << "aboutme"
                               << "Form3";
        QTest::newRow("settings") << "settings"
                                  << "Form4";
        QTest::newRow("import") << "getin"
                                << "Form5";
    }

    void everyLabelShowsItsWholeText() {
        QFETCH(QString, action);
        QFETCH(QString, window);
        const std::vector<BankRow> bank = NumberedBank(3);
        const Settings settings;
        Form1Harness harness(&bank, &settings);
        harness.form().Startup();
        QWidget* shown = &harness.form();
        if (!action.isEmpty()) {
            harness.form().findChild<QAction*>(action)->trigger();
            shown = harness.form().findChild<QWidget*>(window);
        }
        QVERIFY(shown != nullptr && shown->isVisible());
        int walked = 0;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            // Labels of other windows (the dialogs belong to the main window) and empty ones,
            // such as the frame behind the status text, are not this window's texts.
            if (label->window() != shown || label->text().isEmpty()) continue;
            CheckWholeTextShows(*label);
            if (QTest::currentTestFailed()) return;
            ++walked;
        }
        QVERIFY(walked > 0);
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::LabelsFitTest)
#include "labels_fit_test.moc"
