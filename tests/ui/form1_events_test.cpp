// The main window's start-up and event handlers, driven through its real controls.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "form1_harness.h"

namespace vorn::testing {
namespace {

// Questions chosen so that keyword, initials and multi-keyword queries each pick a known set.
const std::vector<BankRow> kBank = {
    {"中国最长的河流是哪条？", "长江", "zgzcdhlsnt"},
    {"中国最大的淡水湖是哪个？", "鄱阳湖", "zgzdddshsng"},
    {"世界最长的河流是哪条？", "尼罗河", "sjzcdhlsnt"},
    {"稀土矿在我国的：", "储量丰富", "xtkzwgd"},
    {"2008年奥运会在哪里举办？", "北京", "2008nayhznljb"},
    {"一年有多少个月？", "12", "ynydsgy"},
    {"中国共有多少个省级行政区？", "34个", "zggydsgsjxzq"},
    {"地图上的NPC在哪里？", "主城", "dtsdNPCznl"},
    {"一周有多少天？", "7天", "yzydst"},
    {"一天有多少小时？", "24小时", "ytydsxs"},
};

// Row numbers count from one, as the rows are listed in kBank.
QString Question(int row) { return QString::fromStdString(kBank[row - 1].question); }
QString Answer(int row) { return QString::fromStdString(kBank[row - 1].answer); }

// Records what a label shows each time it is painted.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The text is recorded at paint time rather than when set, and false is returned so the
        // label still paints.
        if (watched == label_ && event->type() == QEvent::Paint) painted << label_->text();
        return false;
    }

private:
    QLabel* label_;
};

// Default settings except whether Enter clears the query and the answer-side field.
Settings SettingsWith(int enterClears, int answerLeft = 0) {
    Settings settings;
    settings.EnterClears = enterClears;
    settings.AnswerLeft = answerLeft;
    return settings;
}

}  // namespace

class Form1EventsTest : public QObject {
    Q_OBJECT

private slots:
    void startupShowsLoadingTextThenTheCount() {
        const std::vector<BankRow> bank = NumberedBank(500);
        Form1Harness harness(&bank);
        PaintRecorder recorder(harness.Find<QLabel>("Label1"));
        harness.form().Startup();

        const QString loading = QString::fromUtf8(kLoadingText);
        QVERIFY(harness.form().isVisible());
        // The loading text was on screen while the bank loaded: painted before the count was set.
        QVERIFY2(recorder.painted.contains(loading), qPrintable(recorder.painted.join('|')));
        // The paints before the first one showing the loading text must carry no count, so the
        // count did not reach the screen ahead of it.
        QVERIFY(!recorder.painted.mid(0, recorder.painted.indexOf(loading))
                     .join('|')
                     .contains(QStringLiteral("题目数量")));
        const QString status = harness.Find<QLabel>("Label1")->text();
        QVERIFY2(status.contains(QStringLiteral("题目数量：500")), qPrintable(status));
        QCOMPARE(status, QString::fromStdString(LoadedText(500)));

        // "第499" matches one question of the 500, showing the bank is searchable once the count is
        // shown.
        harness.Type(QStringLiteral("第499"));
        QCOMPARE(harness.ListTexts("List1"), QStringList{QStringLiteral("第499题")});
        QCOMPARE(harness.ListTexts("List2"), QStringList{QStringLiteral("答案499")});
    }

    // Without a bank, searches in both modes list nothing, yet the query box keeps what was typed.
    void startupWithoutBankReportsItAndFindsNothing() {
        Form1Harness harness;
        harness.form().Startup();
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), QString::fromUtf8(kLoadFailedText));
        harness.Type(QStringLiteral("中国最"));
        QVERIFY(harness.ListTexts("List1").isEmpty());
        harness.Find<QRadioButton>("Option2")->click();
        harness.Type(QStringLiteral("xtkzwgd"));
        QVERIFY(harness.ListTexts("List1").isEmpty());
        QCOMPARE(harness.Find<QLineEdit>("Text1")->text(), QStringLiteral("xtkzwgd"));
    }

    // Startup chooses keyword mode, in which Check2 cannot be ticked and Command3 is usable.
    void startupSelectsKeywordModeWithMonitoringOff() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        QVERIFY(harness.Find<QRadioButton>("Option1")->isChecked());
        QVERIFY(!harness.Find<QCheckBox>("Check2")->isEnabled());
        QVERIFY(harness.Find<QPushButton>("Command3")->isEnabled());
        QVERIFY(!harness.form().CompactMode());
    }

    void modeSwitchEmptiesQueryAndLists() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        auto* check2 = harness.Find<QCheckBox>("Check2");
        auto* command3 = harness.Find<QPushButton>("Command3");
        auto* text1 = harness.Find<QLineEdit>("Text1");

        harness.Type(QStringLiteral("最长的"));
        // "最长的" matches rows one and three, so the lists have something for the mode switch to
        // empty.
        QCOMPARE(harness.ListTexts("List1").size(), 2);
        harness.Find<QRadioButton>("Option2")->click();
        QCOMPARE(text1->text(), QString());
        QVERIFY(harness.ListTexts("List1").isEmpty());
        QVERIFY(harness.ListTexts("List2").isEmpty());
        QVERIFY(check2->isEnabled());
        QVERIFY(!check2->isChecked());
        QVERIFY(!command3->isEnabled());

        // Back to keyword mode: monitoring is switched off and locked, the web button works again.
        check2->setChecked(true);
        harness.Type(QStringLiteral("xtkzwgd"));
        QCOMPARE(harness.ListTexts("List1"), QStringList{Question(4)});
        harness.Find<QRadioButton>("Option1")->click();
        QCOMPARE(text1->text(), QString());
        QVERIFY(harness.ListTexts("List1").isEmpty());
        QVERIFY(!check2->isChecked());
        QVERIFY(!check2->isEnabled());
        QVERIFY(command3->isEnabled());
    }

    // Rows are one-based kBank numbers; the expected answers are taken from the same rows so the
    // two lists stay aligned.
    void typingShowsMatchingRows_data() {
        QTest::addColumn<bool>("initials");
        QTest::addColumn<bool>("multipleKeywords");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("rows");
        // A two-character keyword finds nothing where a three-character one does; likewise six
        // initials find nothing and seven do.
        QTest::newRow("keyword too short") << false << false << "中国" << QList<int>{};
        QTest::newRow("keyword") << false << false << "最长的" << QList<int>{1, 3};
        QTest::newRow("keyword narrowing") << false << false << "中国最大" << QList<int>{2};
        QTest::newRow("keyword ignores case") << false << false << "npc" << QList<int>{8};
        QTest::newRow("keyword no match") << false << false << "火星上" << QList<int>{};
        QTest::newRow("initials too short") << true << false << "xtkzwg" << QList<int>{};
        QTest::newRow("initials") << true << false << "xtkzwgd" << QList<int>{4};
        // Initials match anywhere in the third field: "zcdhlsnt" sits inside both "zgzcdhlsnt" and
        // "sjzcdhlsnt".
        QTest::newRow("initials two rows") << true << false << "zcdhlsnt" << QList<int>{1, 3};
        QTest::newRow("initials with digits") << true << false << "2008nay" << QList<int>{5};
        // With multiple keywords each two-character keyword is used even though one alone is too
        // short, and they must occur in the order typed: row seven has 中国 before 多少, and no row
        // has them the other way round.
        QTest::newRow("keywords in order") << false << true << "中国 多少" << QList<int>{7};
        QTest::newRow("keywords out of order") << false << true << "多少 中国" << QList<int>{};
    }

    void typingShowsMatchingRows() {
        QFETCH(bool, initials);
        QFETCH(bool, multipleKeywords);
        QFETCH(QString, typed);
        QFETCH(QList<int>, rows);
        Form1Harness harness(&kBank);
        harness.form().Startup();
        if (initials) harness.Find<QRadioButton>("Option2")->click();
        // Set before typing so the search runs with the row's keyword setting.
        harness.Find<QCheckBox>("Check3")->setChecked(multipleKeywords);
        harness.Type(typed);

        QStringList questions;
        QStringList answers;
        for (const int row : rows) {
            questions << Question(row);
            answers << Answer(row);
        }
        QCOMPARE(harness.ListTexts("List1"), questions);
        QCOMPARE(harness.ListTexts("List2"), answers);
        // List3 stays hidden during ordinary searches.
        QVERIFY(!harness.Find<QAbstractItemView>("List3")->isVisible());
    }

    void queryBoxChangedByProgramSearchesToo() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        // setText from code fires the same search as typing does.
        harness.Find<QLineEdit>("Text1")->setText(QStringLiteral("淡水湖"));
        QCOMPARE(harness.ListTexts("List1"), QStringList{Question(2)});
    }

    // Questions read off the screen replace what a search listed, in the order they were read;
    // typing on narrows them in that order, however many are shown and however few are kept.
    void typingNarrowsReadQuestionsInTheirOrder() {
        // Every 500th question carries 终, so narrowing keeps four rows, whose bank order is the
        // reverse of the read order below.
        std::vector<BankRow> bank;
        for (int i = 1; i <= 2000; ++i) {
            const std::string number = std::to_string(i);
            bank.push_back({(i % 500 == 0 ? "问题终" : "问题") + number, "答案" + number, ""});
        }
        Settings settings;
        // A minimum of two lets the two-character "问题" match all 2000 rows.
        settings.KeywordMinLen = 2;
        Form1Harness harness(&bank, &settings);
        harness.form().Startup();
        harness.Type(QStringLiteral("问题"));
        QCOMPARE(harness.ListTexts("List1").size(), 2000);

        std::vector<RowNumber> read;
        // The read rows run from 2000 down to 1, the opposite of bank order.
        for (RowNumber row = 2000; row >= 1; --row) read.push_back(row);
        harness.form().ShowReadQuestions(read, QString());
        // Typing adds to the query, making "问题终"; the kept rows follow the read order, 2000 first,
        // not the bank order.
        harness.Type(QStringLiteral("终"));
        const QStringList kept = {"问题终2000", "问题终1500", "问题终1000", "问题终500"};
        QCOMPARE(harness.ListTexts("List1"), kept);
        QCOMPARE(harness.ListTexts("List2"),
                 QStringList({"答案2000", "答案1500", "答案1000", "答案500"}));
    }

    // Return and keypad Enter both clear, but only when EnterClears is 1; Tab never clears.
    void enterClearsOnlyWhenAskedTo_data() {
        QTest::addColumn<int>("enterClears");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("EnterClears 0") << 0 << int(Qt::Key_Return) << false;
        QTest::newRow("EnterClears 1") << 1 << int(Qt::Key_Return) << true;
        QTest::newRow("EnterClears 1, keypad Enter") << 1 << int(Qt::Key_Enter) << true;
        QTest::newRow("EnterClears 1, another key") << 1 << int(Qt::Key_Tab) << false;
    }

    void enterClearsOnlyWhenAskedTo() {
        QFETCH(int, enterClears);
        QFETCH(int, key);
        QFETCH(bool, cleared);
        const Settings settings = SettingsWith(enterClears);
        Form1Harness harness(&kBank, &settings);
        harness.form().Startup();
        harness.Type(QStringLiteral("最长的"));
        harness.PressKey(key);
        QCOMPARE(harness.Find<QLineEdit>("Text1")->text(),
                 cleared ? QString() : QStringLiteral("最长的"));
        // Clearing the query also empties both lists; otherwise the two matches stay.
        QCOMPARE(harness.ListTexts("List1").size(), cleared ? 0 : 2);
        QCOMPARE(harness.ListTexts("List2").size(), cleared ? 0 : 2);
    }

    void clickingAnAnswerSelectsItsQuestion() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        // "有多少" matches rows 6, 7, 9 and 10, so list index 2 is row nine.
        harness.Type(QStringLiteral("有多少"));
        QCOMPARE(harness.ListTexts("List1"),
                 (QStringList{Question(6), Question(7), Question(9), Question(10)}));

        // Clicking in List2 moves List1's current row with it, and the labels show that row's
        // question and answer.
        harness.ClickRow("List2", 2);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->currentIndex().row(), 2);
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->currentIndex().row(), 2);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(9));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(9));

        harness.ClickRow("List1", 0);
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->currentIndex().row(), 0);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(6));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(6));
    }

    void labelsKeepTheLastSelection_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("new search") << "search";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("double click") << "double click";
        QTest::newRow("mode switch") << "mode";
    }

    void labelsKeepTheLastSelection() {
        QFETCH(QString, action);
        // EnterClears is 1 so the "enter" case really empties the lists.
        const Settings settings = SettingsWith(1);
        Form1Harness harness(&kBank, &settings);
        harness.form().Startup();
        auto* text1 = harness.Find<QLineEdit>("Text1");
        harness.Type(QStringLiteral("最长的"));
        harness.ClickRow("List1", 1);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(3));

        if (action == "search") {
            harness.Type(QStringLiteral("河"));
            QCOMPARE(harness.ListTexts("List1"), (QStringList{Question(1), Question(3)}));
            // The new search leaves no current row, yet the labels still show the row picked
            // before it.
            QVERIFY(!harness.Find<QAbstractItemView>("List1")->currentIndex().isValid());
        } else if (action == "enter") {
            harness.PressKey(Qt::Key_Return);
            QVERIFY(harness.ListTexts("List1").isEmpty());
        } else if (action == "double click") {
            QTest::mouseDClick(text1, Qt::LeftButton);
            QVERIFY(harness.ListTexts("List1").isEmpty());
        } else {
            harness.Find<QRadioButton>("Option2")->click();
            QVERIFY(harness.ListTexts("List1").isEmpty());
        }
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(3));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(3));
    }

    // Coming back to the window gives a list without a current row the focus, and the list then
    // makes its first row current: that is no click and must not change the texts shown.
    void focusComingBackIsNoClick_data() {
        // Each focus reason that brings a list back is tried on both lists.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("reason");
        QTest::newRow("List1, window activated") << "List1" << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("List2, window activated") << "List2" << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("List1, Tab") << "List1" << int(Qt::TabFocusReason);
        QTest::newRow("List2, Shift+Tab") << "List2" << int(Qt::BacktabFocusReason);
    }

    void focusComingBackIsNoClick() {
        QFETCH(QString, list);
        QFETCH(int, reason);
        Form1Harness harness(&kBank);
        harness.form().Startup();
        harness.Type(QStringLiteral("最长的"));
        harness.ClickRow("List1", 1);
        // Searching again leaves the list with no current row, the state in which focus makes its
        // first row current.
        harness.Type(QStringLiteral("河"));
        auto* view = harness.form().findChild<QAbstractItemView*>(list);
        QVERIFY(!view->currentIndex().isValid());

        // The focus event is sent straight to the view with the chosen reason, as the window
        // system would on returning.
        QFocusEvent focusIn(QEvent::FocusIn, static_cast<Qt::FocusReason>(reason));
        QApplication::sendEvent(view, &focusIn);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(3));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(3));

        // A row picked after that is a click, whether it is the row made current or another.
        harness.ClickRow(qPrintable(list), 0);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(1));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(1));
    }

    // The arrow keys in a list select as a click does.
    void arrowKeysInAListSelectARow() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        harness.Type(QStringLiteral("最长的"));
        auto* list2 = harness.Find<QAbstractItemView>("List2");
        harness.ClickRow("List2", 0);
        // Down moves List2 from row 0 to 1, List1 follows, and the labels change to row three as
        // on a click.
        QTest::keyClick(list2, Qt::Key_Down);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->currentIndex().row(), 1);
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), Question(3));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：") + Answer(3));
    }

    void doubleClickEmptiesQueryAndLists() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        auto* text1 = harness.Find<QLineEdit>("Text1");
        harness.Type(QStringLiteral("最长的"));
        // A double click in the query box empties it and all three lists.
        QTest::mouseDClick(text1, Qt::LeftButton);
        QCOMPARE(text1->text(), QString());
        QVERIFY(harness.ListTexts("List1").isEmpty());
        QVERIFY(harness.ListTexts("List2").isEmpty());
        QVERIFY(harness.ListTexts("List3").isEmpty());
    }

    void clickInQueryBoxEndsMonitoring() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        harness.Find<QRadioButton>("Option2")->click();
        auto* check2 = harness.Find<QCheckBox>("Check2");
        check2->setChecked(true);
        // A click into the query box unticks Check2 so typing there is not fed by the monitor as
        // well.
        QTest::mouseClick(harness.Find<QLineEdit>("Text1"), Qt::LeftButton);
        QVERIFY(!check2->isChecked());
    }

    void monitorTicksTypeIntoTheQueryBox() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        auto* timer = harness.Find<QTimer>("Timer1");
        QVERIFY(timer->isActive());
        // The monitor polls every 30 ms.
        QCOMPARE(timer->interval(), 30);
        harness.Find<QRadioButton>("Option2")->click();

        // Unticked, nothing typed elsewhere reaches the box.
        harness.keys().Type('X');
        QTest::qWait(100);
        QCOMPARE(harness.Find<QLineEdit>("Text1")->text(), QString());
        QCOMPARE(harness.keys().Pending(), std::size_t{1});
        harness.keys().Forget();

        harness.Find<QCheckBox>("Check2")->setChecked(true);
        // Keys are queued as upper-case key numbers, one at a time, each awaited before the next;
        // the box receives the lower-case letter, and the full "xtkzwgd" finds row four.
        for (const char key : std::string("XTKZWGD")) {
            harness.keys().Type(key);
            QTRY_COMPARE(harness.Find<QLineEdit>("Text1")->text().right(1),
                         QString(QChar(key).toLower()));
        }
        QCOMPARE(harness.ListTexts("List1"), QStringList{Question(4)});
        // Key 13 acts as Enter: the query and List1 are emptied.
        harness.keys().Type(13);  // Enter
        QTRY_COMPARE(harness.Find<QLineEdit>("Text1")->text(), QString());
        QVERIFY(harness.ListTexts("List1").isEmpty());
    }

    // The monitor goes on from the query as the player left it, typed or set by the program.
    void monitorContinuesTheQueryInTheBox() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        harness.Find<QRadioButton>("Option2")->click();
        auto* box = harness.Find<QLineEdit>("Text1");
        harness.Type(QStringLiteral("xt"));
        // A change made by code counts as the query the monitor continues.
        box->setText(box->text() + QStringLiteral("k"));
        harness.Find<QCheckBox>("Check2")->setChecked(true);
        harness.keys().Type('Z');
        QTRY_COMPARE(box->text(), QStringLiteral("xtkz"));
        // Key 8 removes the last character, as Backspace does.
        harness.keys().Type(8);  // Backspace
        QTRY_COMPARE(box->text(), QStringLiteral("xtk"));
    }

    // Keys that cannot be seen and F11 that cannot be sent are told alike: once, when the
    // monitoring first starts.
    void monitoringUnavailableIsToldOnce_data() {
        QTest::addColumn<QString>("keysReason");
        QTest::addColumn<QString>("synthReason");
        QTest::addColumn<QString>("told");
        QTest::newRow("keys not seen") << "no keys can be seen here"
                                       << ""
                                       << "no keys can be seen here";
        QTest::newRow("F11 not sent") << ""
                                      << "no F11 can be sent here"
                                      << "no F11 can be sent here";
        // When both are unavailable, the two reasons are joined by a newline, the keys' reason
        // first.
        QTest::newRow("both") << "no keys can be seen here"
                              << "no F11 can be sent here"
                              << "no keys can be seen here\nno F11 can be sent here";
    }

    void monitoringUnavailableIsToldOnce() {
        QFETCH(QString, keysReason);
        QFETCH(QString, synthReason);
        QFETCH(QString, told);
        Form1Harness harness(&kBank, nullptr, keysReason.toStdString(), synthReason.toStdString());
        harness.form().Startup();
        harness.Find<QRadioButton>("Option2")->click();
        // Switching to initials mode tells nothing yet; only ticking Check2 does.
        QVERIFY(harness.messages().empty());
        auto* check2 = harness.Find<QCheckBox>("Check2");
        check2->setChecked(true);
        check2->setChecked(false);
        // Ticked twice with an untick between, yet exactly one message results.
        check2->setChecked(true);
        QCOMPARE(harness.messages().size(), std::size_t{1});
        QCOMPARE(harness.messages()[0].icon, MessageIcon::Information);
        QCOMPARE(harness.messages()[0].title, QStringLiteral("提示"));
        QCOMPARE(harness.messages()[0].text, told);
    }

    // Keys typed anywhere are collected only while Check2 is ticked, whichever way it ends.
    void monitorListensOnlyWhileCheck2IsTicked_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("unticked") << "untick";
        QTest::newRow("click into the query box") << "click";
        QTest::newRow("keyword mode") << "Option1";
    }

    void monitorListensOnlyWhileCheck2IsTicked() {
        QFETCH(QString, ending);
        Form1Harness harness(&kBank);
        harness.form().Startup();
        // No listening before Check2 is ticked, not even in initials mode.
        QVERIFY(!harness.keys().Listening());
        harness.Find<QRadioButton>("Option2")->click();
        QVERIFY(!harness.keys().Listening());
        auto* check2 = harness.Find<QCheckBox>("Check2");
        check2->setChecked(true);
        QVERIFY(harness.keys().Listening());

        if (ending == "untick") {
            check2->setChecked(false);
        } else if (ending == "click") {
            QTest::mouseClick(harness.Find<QLineEdit>("Text1"), Qt::LeftButton);
        } else {
            harness.Find<QRadioButton>(qPrintable(ending))->click();
        }
        // Each ending unticks Check2 and stops the listening with it.
        QVERIFY(!check2->isChecked());
        QVERIFY(!harness.keys().Listening());
    }

    void monitoringAvailableTellsNothing() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        harness.Find<QRadioButton>("Option2")->click();
        harness.Find<QCheckBox>("Check2")->setChecked(true);
        QVERIFY(harness.messages().empty());
    }

    void reloadSettingsAppliesTheStoredSettings() {
        Form1Harness harness(&kBank);
        harness.form().Startup();
        // No settings file exists, so Startup applies the defaults.
        QCOMPARE(harness.form().CurrentSettings(), Settings());
        Settings stored;
        stored.KeywordMinLen = 2;
        stored.QuestionFontSize = 12;
        stored.AnswerFontSize = 14;
        QVERIFY(SaveSettings(stored, harness.File(kSettingsFileName).toStdString()));
        // The settings saved to the file take effect only on ReloadSettings, which also sets each
        // list's font size.
        harness.form().ReloadSettings();
        QCOMPARE(harness.form().CurrentSettings(), stored);
        QCOMPARE(harness.Find<QAbstractItemView>("List1")->font().pointSize(), 12);
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->font().pointSize(), 14);
        // "哪个" has only two characters, so it matches only because the reloaded minimum is 2.
        harness.Type(QStringLiteral("哪个"));
        QCOMPARE(harness.ListTexts("List1"), QStringList{Question(2)});
    }

    // Each question stays beside its answer, in fonts of different sizes, when the questions are
    // scrolled with the wheel or the answers with their scroll bar.
    void questionsAndAnswersScrollAsOne() {
        const std::vector<BankRow> bank = NumberedBank(200);
        Settings settings;
        settings.KeywordMinLen = 2;
        settings.QuestionFontSize = 8;
        settings.AnswerFontSize = 16;
        Form1Harness harness(&bank, &settings);
        harness.form().Startup();
        // With questions numbered 1 to 200, "第1" matches 1, 10 to 19 and 100 to 199, which is 111
        // rows.
        harness.Type(QStringLiteral("第1"));
        auto* questions = harness.Find<QAbstractItemView>("List1");
        auto* answers = harness.Find<QAbstractItemView>("List2");
        QCOMPARE(questions->model()->rowCount(), 111);
        // Pending layout events are handled so the scroll ranges exist before the wheel event is
        // sent.
        QCoreApplication::processEvents();

        const QPointF at = questions->viewport()->rect().center();
        // One wheel notch downward on the question list.
        QWheelEvent wheel(at, questions->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(questions->viewport(), &wheel);
        QVERIFY(questions->verticalScrollBar()->value() > 0);
        QCOMPARE(answers->verticalScrollBar()->value(), questions->verticalScrollBar()->value());
        // A page step on the answers' bar must move the questions' bar to the same value.
        answers->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(questions->verticalScrollBar()->value(), answers->verticalScrollBar()->value());

        const int top = questions->verticalScrollBar()->value();
        // The bar's value is taken as the top row's index; the first three rows must line up in
        // top and height although the fonts differ.
        for (const int row : {top, top + 1, top + 2}) {
            const QRect question = questions->visualRect(questions->model()->index(row, 0));
            const QRect answer = answers->visualRect(answers->model()->index(row, 0));
            QCOMPARE(answer.top(), question.top());
            QCOMPARE(answer.height(), question.height());
        }
    }
};

}  // namespace vorn::testing

// Creates the application object and runs every private slot, with its _data rows where present.
QTEST_MAIN(vorn::testing::Form1EventsTest)
#include "form1_events_test.moc"
