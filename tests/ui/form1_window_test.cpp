// The main window as a window: its controls and captions, fonts, icon and menus, the layout it
// applies when resized, the compact toggle, staying on top and ending the program.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "form1_harness.h"
#include "ui/main/link_label.h"
#include "ui/main/main_layout.h"

namespace vorn::testing {
namespace {

// The six controls of the link row; Label9 is checked as a heading rather than a link wherever the
// list is walked.
const char* const kLinkLabels[] = {"Label2", "Label5", "Label6", "Label7", "Label8", "Label9"};

// 15 twips to the pixel, rounded to the nearest pixel.
int Px(int twips) { return (twips + 7) / 15; }

// Each field is converted on its own, so 4223 twips left gives (4223 + 7) / 15 = 282 and 2802 wide
// gives 2809 / 15 = 187, the List2 rectangle expected at the minimum size.
QRect Pixels(const TwipRect& rect) {
    return {Px(rect.left), Px(rect.top), Px(rect.width), Px(rect.height)};
}

// 8500 x 3600 twips gives 8507 / 15 = 567 by 3607 / 15 = 240 pixels.
QSize PixelsOf(int widthTwips, int heightTwips) { return {Px(widthTwips), Px(heightTwips)}; }

// The frame geometry includes the window decorations, so this is the size compared against the
// requested outer sizes.
QSize OuterPixels(Form1& form) { return form.frameGeometry().size(); }

// Counts the requests to end the program while it lives.
class QuitRequests : public QObject {
public:
    // The filter sits on the application object, where the Quit event is delivered.
    QuitRequests() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the Quit event go on, so counting never stops the program from
        // ending.
        if (watched == qApp && event->type() == QEvent::Quit) ++count;
        return false;
    }
};

}  // namespace

// Every slot builds its own harness, so each test gets a fresh folder and window and nothing
// carries over between them.
class Form1WindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsHaveTheirCaptionsAndTips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        // The control name doubles as the data row's tag; captions and tips are read as UTF-8
        // because they hold Chinese text.
        const auto row = [](const char* name, const char* className, const char* caption,
                            const char* tip) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className)
                                << QString::fromUtf8(caption) << QString::fromUtf8(tip);
        };
        row("Text1", "QLineEdit", "", "关键字长度大于3个字符，拼音查询长度大于7个字符(可以自定义)");
        row("Command3", "QPushButton", "百度查找", "");
        row("Command1", "QPushButton", "简略模式", "将窗口缩减到最精简");
        row("List1", "vorn::ResultListView", "", "题目窗口，点击某题目会在右边列表显示对应答案");
        row("List2", "vorn::ResultListView", "", "答案窗口");
        row("List3", "vorn::ResultListView", "", "");
        row("Frame1", "QGroupBox", "功能选择", "");
        row("Option1", "QRadioButton", "关键字选择", "截取题目中的关键字查询");
        row("Option2", "QRadioButton", "拼音查询", "输入题目中的数字和汉字拼音的首字母查询");
        row("Line1", "QFrame", "", "");
        row("Check3", "QCheckBox", "多关键词", "");
        row("Check2", "QCheckBox", "键盘监控", "");
        row("Check1", "QCheckBox", "前端显示", "让窗口永远显示在游戏前端");
        row("Label1", "vorn::StatusLabel", "", "");
        row("Label3", "QLabel", "", "");
        row("Label4", "QLabel", "鼠标停在各区域会有说明", "");
        row("Label9", "QLabel", "Pelmora相关链接", "");
        row("Label2", "vorn::LinkLabel", "地图NPC", "");
        row("Label5", "vorn::LinkLabel", "任务列表", "");
        row("Label6", "vorn::LinkLabel", "职业心得", "");
        row("Label7", "vorn::LinkLabel", "玩家交流", "");
        row("Label8", "vorn::LinkLabel", "火爆论坛", "");
    }

    // The caption comes from whichever kind the control is: label text, button text (check boxes
    // and radio buttons included), group box title or line edit text. Any other kind, such as the
    // frame or the lists, leaves it empty, so its expected caption must be empty.
    void controlsHaveTheirCaptionsAndTips() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        Form1Harness harness;
        QWidget* control = harness.form().findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // The exact class name is compared, so a subclass of the expected class fails.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(control)) shown = frame->title();
        if (auto* box = qobject_cast<QLineEdit*>(control)) shown = box->text();
        QCOMPARE(shown, caption);
        QCOMPARE(control->toolTip(), tip);
    }

    void windowHasCaptionIconAndMenus() {
        Form1Harness harness;
        Form1& form = harness.form();
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        // Only the title's prefix is fixed; the rest need only contain "vorn".
        QVERIFY(form.windowTitle().startsWith(QStringLiteral("Morvane题目查询器V1.55 - ")));
        QVERIFY(form.windowTitle().contains(QStringLiteral("vorn")));
        // The icon is drawn from its SVG: a null pixmap means the image could not be read.
        QVERIFY(!form.windowIcon().pixmap(32, 32).isNull());

        auto* others = harness.Find<QMenu>("others");
        auto* helps = harness.Find<QMenu>("helps");
        QVERIFY(others != nullptr && helps != nullptr);
        QCOMPARE(others->title(), QStringLiteral("功能(&F)"));
        QCOMPARE(helps->title(), QStringLiteral("帮助(&H)"));
        QStringList items;
        // Each entry is recorded as objectName=text, with "-" for a separator, so names, texts,
        // order and the separator's place are checked in one comparison.
        for (QAction* action : others->actions()) {
            items << action->objectName() + '=' + (action->isSeparator() ? "-" : action->text());
        }
        // The added screen reading entries and 多音字匹配 stand after the original items before
        // the separator.
        QCOMPARE(items, (QStringList{"addnew=添加新题目", "getin=导入题目", "settings=设置",
                                     "pickarea=选择识别区域…", "readscreen=屏幕识别",
                                     "answerfloat=答案浮窗", "readings=多音字匹配", "blank=-",
                                     "exitprog=退出  Alt+F4"}));
        // The help menu holds exactly one action.
        QCOMPARE(helps->actions().size(), 1);
        QCOMPARE(helps->actions()[0]->objectName(), QStringLiteral("aboutme"));
        QCOMPARE(helps->actions()[0]->text(), QStringLiteral("关于…"));
    }

    void chineseTextUsesARealChineseFont_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("underlined");
        // Point size and underline per control: the link labels are the underlined ones.
        QTest::newRow("List1") << "List1" << 9.75 << false;
        QTest::newRow("List2") << "List2" << 9.75 << false;
        QTest::newRow("Label2") << "Label2" << 9.0 << true;
        QTest::newRow("Label8") << "Label8" << 9.0 << true;
        QTest::newRow("Label1") << "Label1" << 8.5 << false;
    }

    void chineseTextUsesARealChineseFont() {
        QFETCH(QString, name);
        QFETCH(qreal, points);
        QFETCH(bool, underlined);
        Form1Harness harness;
        const QFont font = harness.form().findChild<QWidget*>(name)->font();
        // The expected CJK family must be the last entry in the font's family list.
        QCOMPARE(font.families().last(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.underline(), underlined);
        // The family actually drawn with is one of the list, not some Latin default.
        const QString drawn = QFontInfo(font).family();
        QVERIFY2(font.families().contains(drawn), qPrintable(drawn));
        QVERIFY(QFontMetrics(font).inFontUcs4(U'题'));
    }

    void linkLabelsAreClickable() {
        Form1Harness harness;
        harness.form().Startup();
        // Checked after Startup, with the window in its running state.
        for (const char* name : kLinkLabels) {
            auto* label = harness.Find<QLabel>(name);
            auto* link = qobject_cast<LinkLabel*>(label);
            // Label9 is a plain QLabel, so qobject_cast gives null.
            if (QByteArray(name) == "Label9") {
                QVERIFY(link == nullptr);  // a heading, not a link
                continue;
            }
            QVERIFY(link != nullptr);
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            // A left click emits clicked once, and the right click after it leaves the count at 1.
            QSignalSpy clicks(link, &LinkLabel::clicked);
            QTest::mouseClick(link, Qt::LeftButton);
            QCOMPARE(clicks.count(), 1);
            QTest::mouseClick(link, Qt::RightButton);
            QCOMPARE(clicks.count(), 1);
        }
    }

    // The status text has two lines, and the label is only 390 twips high: both must show whole.
    void statusLabelShowsBothLinesWhole() {
        // A bank of three records, so the status label has text to show after Startup.
        const std::vector<BankRow> bank = NumberedBank(3);
        Form1Harness harness(&bank);
        harness.form().Startup();
        auto* label = harness.Find<QLabel>("Label1");
        QVERIFY(label->wordWrap());
        // 390 twips gives (390 + 7) / 15 = 26 pixels.
        QCOMPARE(label->height(), 26);
        const QImage image = label->grab().toImage();
        // Bands of rows with text in them, top to bottom, as [first, last] row pairs. A row with
        // a dot or two of ink is a descender, not a line.
        QList<QPair<int, int>> bands;
        // A row counts as ink when at least 3 pixels are darker than gray 128, and consecutive ink
        // rows join one band. For example, ink in rows 3 to 12 and 15 to 24 gives bands [3, 12]
        // and [15, 24].
        for (int y = 0; y < image.height(); ++y) {
            int ink = 0;
            for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            if (ink < 3) continue;
            if (!bands.isEmpty() && bands.last().second == y - 1) {
                bands.last().second = y;
            } else {
                bands.append({y, y});
            }
        }
        // Exactly two bands: lines run together into one band, or a stray third band, fail here.
        QCOMPARE(bands.size(), 2);
        const int firstHeight = bands[0].second - bands[0].first;
        const int secondHeight = bands[1].second - bands[1].first;
        // A line cut off at the bottom edge would be the lower one, and shorter.
        QVERIFY2(secondHeight >= firstHeight - 1,
                 qPrintable(QStringLiteral("%1 then %2 rows").arg(firstHeight).arg(secondHeight)));
    }

    void fullLayoutAtTheMinimumSize() {
        Form1Harness harness;
        harness.form().Startup();
        // 8500 twips is no whole number of pixels: the window is 567 x 240, 8505 x 3600 twips.
        QCOMPARE(OuterPixels(harness.form()), QSize(567, 240));
        // List1 4203 wide at 0, List2 2802 wide at 4223, both 1700 high; link row at 2545.
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->geometry(), QRect(0, 24, 280, 113));
        // 4223 twips gives x 282, 2802 gives width 187, and 1700 gives height 1707 / 15 = 113.
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->geometry(), QRect(282, 24, 187, 113));
        for (const char* name : kLinkLabels) {
            // 2545 twips gives (2545 + 7) / 15 = 170.
            QCOMPARE(harness.Find<QLabel>(name)->y(), 170);
        }
    }

    void resizingLaysTheWindowOutAgain_data() {
        // Each row gives the requested outer size, the AnswerLeft setting and the outer size the
        // window must end at. Below 567 x 240 the window comes back to that minimum in the
        // dimension that was too small.
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("answerLeft");
        QTest::addColumn<QSize>("springsTo");
        QTest::newRow("larger") << QSize(900, 500) << 0 << QSize(900, 500);
        QTest::newRow("narrower than the minimum") << QSize(400, 500) << 0 << QSize(567, 500);
        QTest::newRow("lower than the minimum") << QSize(700, 100) << 0 << QSize(700, 240);
        QTest::newRow("answers left") << QSize(567, 240) << 1 << QSize(567, 240);
        QTest::newRow("answers left, larger") << QSize(1000, 600) << 1 << QSize(1000, 600);
    }

    void resizingLaysTheWindowOutAgain() {
        QFETCH(QSize, requested);
        QFETCH(int, answerLeft);
        QFETCH(QSize, springsTo);
        Settings settings;
        settings.AnswerLeft = answerLeft;
        Form1Harness harness(nullptr, &settings);
        Form1& form = harness.form();
        form.Startup();
        // Subtracting the frame margins makes the requested size the outer size.
        form.resize(requested - (form.frameGeometry().size() - form.size()));
        // QTRY because the resize, and any return to the minimum, arrive through later events.
        QTRY_COMPARE(OuterPixels(form), springsTo);

        // The expected rectangles come from Layout in twips at 15 per pixel, so a 900 x 500 window
        // is laid out as 13500 x 7500 twips.
        const MainLayout expected =
            Layout({springsTo.width() * 15, springsTo.height() * 15}, false, answerLeft);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->geometry(), Pixels(expected.List1));
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->geometry(), Pixels(expected.List2));
        QCOMPARE(harness.Find<QGroupBox>("Frame1")->geometry(), Pixels(expected.Frame1));
        QCOMPARE(harness.Find<QLineEdit>("Text1")->geometry(), Pixels(expected.Text1));
        QCOMPARE(harness.Find<QLabel>("Label1")->geometry(), Pixels(expected.Label1));
        QCOMPARE(harness.Find<QLabel>("Label4")->geometry(), Pixels(expected.Label4));
        QCOMPARE(harness.Find<QLabel>("Label8")->geometry(), Pixels(expected.Label8));
        // With AnswerLeft set, List2 sits at the left edge and List1 starts to the right of its
        // full width.
        if (answerLeft != 0) {
            QCOMPARE(harness.Find<QAbstractItemView>("List2")->x(), 0);
            QVERIFY(harness.Find<QAbstractItemView>("List1")->x() >
                    harness.Find<QAbstractItemView>("List2")->width());
        }
    }

    void compactToggleAndBack() {
        Form1Harness harness;
        Form1& form = harness.form();
        form.Startup();
        // Enlarged first, so that the return from compact mode can be seen to give the default
        // full size rather than this one.
        form.resize(900, 500);
        QTRY_COMPARE(form.size(), QSize(900, 500));
        auto* command1 = harness.Find<QPushButton>("Command1");

        // The first click enters compact mode; the frame, the menus, and the status and hint
        // labels go, while the link row stays.
        command1->click();
        QVERIFY(form.CompactMode());
        QCOMPARE(command1->text(), QStringLiteral("完整模式"));
        QVERIFY(form.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form.isVisible());
        QVERIFY(!form.menuBar()->isVisible());
        QVERIFY(!harness.Find<QMenu>("others")->menuAction()->isVisible());
        QVERIFY(!harness.Find<QMenu>("helps")->menuAction()->isVisible());
        for (const char* name : {"Label1", "Label3", "Label4"}) {
            QVERIFY2(!harness.Find<QLabel>(name)->isVisible(), name);
        }
        for (const char* name : kLinkLabels) {
            QVERIFY2(harness.Find<QLabel>(name)->isVisible(), name);
        }
        // No border: the outer size is the client size, 8500 x 2550.
        QTRY_COMPARE(form.size(), PixelsOf(8500, 2550));
        // The compact rectangles come from Layout with its compact flag set, for a client area of
        // 8500 x 2550 twips.
        const MainLayout compact = Layout({8500, 2550}, true, 0);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->geometry(), Pixels(compact.List1));
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->height(), 95);  // 1430 twips
        QCOMPARE(harness.Find<QLabel>("Label2")->y(), 122);                // 1830 twips

        // The second click returns to full mode and shows every control hidden above.
        command1->click();
        QVERIFY(!form.CompactMode());
        QCOMPARE(command1->text(), QStringLiteral("简略模式"));
        QVERIFY(!form.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form.menuBar()->isVisible());
        QVERIFY(harness.Find<QMenu>("others")->menuAction()->isVisible());
        for (const char* name : {"Label1", "Label3", "Label4", "Label2", "Label9"}) {
            QVERIFY2(harness.Find<QLabel>(name)->isVisible(), name);
        }
        // The outer size returns to 567 x 240, the default full size, not the 900 x 500 set
        // before.
        QTRY_COMPARE(OuterPixels(form), PixelsOf(8500, 3600));
        const MainLayout full = Layout({8500, 3600}, false, 0);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->geometry(), Pixels(full.List1));
        QCOMPARE(harness.Find<QLabel>("Label1")->geometry(), Pixels(full.Label1));
    }

    // The window manager decides the size of a minimised or maximised window: the toggle changes
    // the layout but leaves the size and the state alone.
    void compactToggleLeavesAMaximisedOrMinimisedWindowAlone_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
    }

    void compactToggleLeavesAMaximisedOrMinimisedWindowAlone() {
        QFETCH(int, state);
        Form1Harness harness;
        Form1& form = harness.form();
        form.Startup();
        // The window manager applies the state later, hence the wait before the size is recorded.
        form.setWindowState(static_cast<Qt::WindowState>(state));
        QTRY_VERIFY(form.windowState().testFlag(static_cast<Qt::WindowState>(state)));
        const QSize before = form.size();
        auto* command1 = harness.Find<QPushButton>("Command1");

        // Two clicks, into compact mode and out again; state and size must hold after each, while
        // the menu bar follows the mode.
        for (const bool compact : {true, false}) {
            command1->click();
            QCOMPARE(form.CompactMode(), compact);
            QVERIFY(form.windowState().testFlag(static_cast<Qt::WindowState>(state)));
            QCOMPARE(form.size(), before);
            QCOMPARE(form.menuBar()->isVisible(), !compact);
        }
    }

    void check1KeepsTheWindowOnTop() {
        Form1Harness harness;
        Form1& form = harness.form();
        form.Startup();
        auto* check1 = harness.Find<QCheckBox>("Check1");
        QVERIFY(!form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        // The flag must reach both the native window and the widget's flags, and the window must
        // stay shown, since changing a widget's window flags in Qt hides it.
        check1->click();
        QVERIFY(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form.isVisible());
        check1->click();
        QVERIFY(!form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form.isVisible());
    }

    // Closing the main window leaves an open dialog on screen with what was typed into it; the
    // program ends when the last window closes, after the dialog's own closing message.
    void programEndsWithItsLastWindow_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("closingMessages");
        // Each row gives the menu action to open, the object name of the dialog it opens, and the
        // messages expected once everything has closed.
        QTest::newRow("no dialog") << ""
                                   << "" << QStringList();
        QTest::newRow("add") << "addnew"
                             << "Form2"
                             << QStringList{"您添加的新题目将在下次启动本软件的时候载入。"};
        QTest::newRow("import") << "getin"
                                << "Form5" << QStringList();
        QTest::newRow("settings") << "settings"
                                  << "Form4" << QStringList();
        QTest::newRow("about") << "aboutme"
                               << "Form3" << QStringList();
    }

    void programEndsWithItsLastWindow() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QStringList, closingMessages);
        const Settings settings;  // a vorn.ini, so the settings dialog opens without a warning
        Form1Harness harness(nullptr, &settings);
        Form1& form = harness.form();
        form.Startup();
        QWidget* window = nullptr;
        if (!action.isEmpty()) {
            // The dialog is looked up among the form's children by its object name.
            harness.form().findChild<QAction*>(action)->trigger();
            window = form.findChild<QWidget*>(dialog);
            QVERIFY(window != nullptr && window->isVisible());
        }
        // Text is typed only into a dialog that has a Text1 line edit; it must still be there
        // after the main window closes.
        auto* typed = window ? window->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr;
        if (typed) typed->setText(QStringLiteral("半句题目"));
        harness.Find<QRadioButton>("Option2")->click();
        // Check2 is turned on here so that closing the main window can be seen to turn it off.
        harness.Find<QCheckBox>("Check2")->click();

        // Inside the program's event loop: close the main window as the frame's button does, let
        // everything it set off happen, then close the dialog. The form is the step's context,
        // so the step goes with it whatever happens.
        QuitRequests quits;
        bool wentOn = false;
        // A zero timeout queues the step, so it runs only once exec below has started the event
        // loop.
        QTimer::singleShot(0, &form, [&] {
            form.close();
            QCoreApplication::sendPostedEvents();
            // With no dialog open, closing the main window must end the program by itself.
            if (window == nullptr) return;
            // wentOn records that no Quit had been requested while the dialog was still open.
            wentOn = quits.count == 0;
            QVERIFY(!form.isVisible());
            // Keys typed in the game no longer go to a query box nobody sees.
            QVERIFY(!harness.Find<QCheckBox>("Check2")->isChecked());
            QVERIFY(window->isVisible());
            if (typed) QCOMPARE(typed->text(), QStringLiteral("半句题目"));
            QVERIFY(harness.messages().empty());
            // Closing the dialog, the last window, should request the one Quit.
            window->close();
        });
        // A program that does not end would keep the test waiting for ever.
        constexpr int kStillRunning = 2;
        QTimer guard;
        guard.setSingleShot(true);
        // If the program never ends, exec returns 2 after ten seconds and the comparison below
        // fails instead of hanging.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        // Exactly one Quit request, in every row.
        QCOMPARE(quits.count, 1);
        // wentOn is true only in the rows that opened a dialog.
        QCOMPARE(wentOn, window != nullptr);
        QStringList told;
        for (const RecordedMessage& message : harness.messages()) told << message.text;
        QCOMPARE(told, closingMessages);
    }

    // An unrelated top-level window is shown to check that exitprog closes it as well as the main
    // window.
    void exitprogClosesEveryWindow() {
        Form1Harness harness;
        harness.form().Startup();
        QWidget other;
        other.show();
        harness.Find<QAction>("exitprog")->trigger();
        QVERIFY(!harness.form().isVisible());
        QVERIFY(!other.isVisible());
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::Form1WindowTest)
#include "form1_window_test.moc"
