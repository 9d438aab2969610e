// Screen reading in the main window, with a desktop and a recogniser of the test's own: the menu
// entries, the watch, what is shown and saved, and the messages when reading cannot work.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QWaitCondition>
#include <atomic>

#include "bank/extra_settings_store.h"
#include "form1_harness.h"
#include "import/unknown_questions.h"
#include "platform/codepage.h"
#include "screen_fakes.h"
#include "top_level.h"
#include "ui/screen/answer_float.h"
#include "ui/screen/answer_place.h"
#include "ui/screen/area_overlay.h"

namespace vorn::testing {
namespace {

const std::vector<BankRow> kBank = {
    {"举头望明月的下一句是？", "低头思故乡", "jtwmydxyjs"},
    {"举头望明月的上一句是？", "疑是地上霜", "jtwmydsyjs"},
    {"中国的首都是哪里？", "北京", "zgdsdsnl"},
};

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The window on kBank with the test's desktop, the stored extra settings written first.
class Reading {
public:
    explicit Reading(const QByteArray& extraSettings = QByteArray()) : harness(&kBank) {
        if (!extraSettings.isEmpty())
            WriteFile(harness.File(kExtraSettingsFileName), extraSettings);
        desktop.screen.fill(Qt::black);
        harness.form().ScreenReader().UseSources(
            [this] { return std::make_unique<FakeCapture>(desktop); },
            [this] { return std::make_unique<FakeRecogniser>(desktop); });
    }
    // A reading held when a check failed would keep the window from closing.
    ~Reading() { desktop.Hold(false); }
    QAction* Action(const char* name) { return harness.form().findChild<QAction*>(name); }
    // Waits until the area has been looked at count more times.
    bool AwaitLooks(int count) {
        const int until = desktop.grabs + count;
        return QTest::qWaitFor([&] { return desktop.grabs >= until; }, 5000);
    }

    FakeDesktop desktop;
    Form1Harness harness;
};

// Watching the area 10,20 200x40, answers beside it.
const QByteArray kWatching("1,1,1,10,20,200,40\r\n");

}  // namespace

class ScreenReadingTest : public QObject {
    Q_OBJECT

private slots:
    void entriesStandAfterSettingsWithToolTips() {
        Reading reading;
        reading.harness.form().Startup();
        const std::pair<const char*, const char*> entries[] = {
            {"pickarea", "选择识别区域…"}, {"readscreen", "屏幕识别"}, {"answerfloat", "答案浮窗"}};
        for (const auto& [name, caption] : entries) {
            QAction* action = reading.Action(name);
            QVERIFY(action != nullptr);
            QCOMPARE(action->text(), QString::fromUtf8(caption));
            QVERIFY(!action->toolTip().isEmpty());
        }
        QVERIFY(!reading.Action("pickarea")->isCheckable());
        QVERIFY(reading.Action("readscreen")->isCheckable());
        QVERIFY(!reading.Action("readscreen")->isChecked());  // off until asked for
        QVERIFY(reading.Action("answerfloat")->isChecked());
        QVERIFY(reading.harness.messages().empty());
    }

    // Each new question brings its answer into the lists and beside the area; the query box is
    // left alone; a still screen is not read again.
    void eachNewQuestionShowsItsAnswer() {
        Reading reading(kWatching);
        reading.desktop.Show("举头望明月的上一句是", Qt::darkBlue);
        reading.harness.form().Startup();
        QVERIFY(reading.Action("readscreen")->isChecked());
        auto& harness = reading.harness;
        QTRY_COMPARE(harness.ListTexts("List1").value(0), QStringLiteral("举头望明月的上一句是？"));
        QCOMPARE(harness.ListTexts("List2").value(0), QStringLiteral("疑是地上霜"));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：疑是地上霜"));
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), QStringLiteral("举头望明月的上一句是？"));
        QVERIFY(harness.Find<QLabel>("Label1")->toolTip().contains(
            QStringLiteral("举头望明月的上一句是")));
        QVERIFY(harness.Find<QLineEdit>("Text1")->text().isEmpty());
        auto* answer = VisibleTopLevel<AnswerFloat>("answerFloat");
        QVERIFY(answer != nullptr);
        QCOMPARE(answer->text(), QStringLiteral("疑是地上霜"));
        // Right of the area, level with its top: the lines under the area stay in sight.
        QCOMPARE(answer->geometry().topLeft(), QPoint(10 + 200 + kAnswerGap, 20));
        QVERIFY(answer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(answer->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(answer->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

        const int read = reading.desktop.recognitions;
        QVERIFY(reading.AwaitLooks(4));
        QCOMPARE(reading.desktop.recognitions.load(), read);

        reading.desktop.Show("中国的首都是那里", Qt::darkRed);
        QTRY_COMPARE(harness.ListTexts("List1"), QStringList({"中国的首都是哪里？"}));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：北京"));
        QTRY_COMPARE(answer->text(), QStringLiteral("北京"));
        QCOMPARE(reading.desktop.recognitions.load(), read + 1);

        // Typing still searches and replaces the lists.
        harness.Type(QStringLiteral("下一句"));
        QCOMPARE(harness.ListTexts("List1"), QStringList({"举头望明月的下一句是？"}));
    }

    // A picture that its first preparation misreads is read prepared the next way, which
    // finds the question; a clear reading ends the reading of that picture.
    void aPictureMisreadOneWayIsReadTheNext() {
        Reading reading(kWatching);
        {
            QMutexLocker lock(&reading.desktop.mutex);
            reading.desktop.firstWay = "今天天气很好";
        }
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        reading.harness.form().Startup();
        auto& harness = reading.harness;
        QTRY_COMPARE(harness.ListTexts("List1"), QStringList({"中国的首都是哪里？"}));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：北京"));
        QVERIFY(reading.AwaitLooks(4));
        QCOMPARE(reading.desktop.recognitions.load(), 2);

        reading.desktop.Show("举头望明月的下一句是", Qt::darkRed);
        QTRY_COMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：低头思故乡"));
        QCOMPARE(reading.desktop.recognitions.load(), 4);
    }

    // A question that gives way to another while it is being read is never shown: its reading
    // is dropped and the newer picture read instead.
    void aReadingOvertakenByANewerPictureIsDropped() {
        Reading reading(kWatching);
        auto& harness = reading.harness;
        QStringList shown;  // the first question of the lists, at each filling
        QAbstractItemModel* list1 = harness.Find<QAbstractItemView>("List1")->model();
        connect(list1, &QAbstractItemModel::modelReset, this, [&] {
            shown.append(list1->rowCount() > 0 ? list1->index(0, 0).data().toString()
                                               : QStringLiteral("(none)"));
        });
        reading.desktop.Hold(true);
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        harness.form().Startup();
        QTRY_COMPARE(reading.desktop.recognitions.load(), 1);
        reading.desktop.Show("举头望明月的下一句是", Qt::darkRed);
        QVERIFY(reading.AwaitLooks(3));  // the change seen, and then held still
        reading.desktop.Hold(false);
        QTRY_COMPARE(harness.ListTexts("List1").value(0), QStringLiteral("举头望明月的下一句是？"));
        QCOMPARE(reading.desktop.recognitions.load(), 2);
        QVERIFY2(!shown.contains(QStringLiteral("中国的首都是哪里？")),
                 qPrintable(shown.join('|')));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：低头思故乡"));
    }

    // A picture that changes while it is being read is read no further way: the reading under
    // way ends, and the newer picture is read.
    void anOvertakenPictureIsReadNoFurtherWay() {
        Reading reading(kWatching);
        auto& harness = reading.harness;
        reading.desktop.Hold(true);
        reading.desktop.Show("长江有多长", Qt::darkBlue);  // the bank lacks it: read every way
        harness.form().Startup();
        QTRY_COMPARE(reading.desktop.recognitions.load(), 1);
        reading.desktop.Show("中国的首都是哪里", Qt::darkRed);
        QVERIFY(reading.AwaitLooks(3));
        reading.desktop.Hold(false);
        QTRY_COMPARE(harness.ListTexts("List1"), QStringList({"中国的首都是哪里？"}));
        QVERIFY(reading.AwaitLooks(3));
        QCOMPARE(reading.desktop.recognitions.load(), 2);
    }

    // The answer label stays over a change until the new picture is read, so that a timer
    // ticking in the area does not make it blink; an area that goes on changing loses it.
    void theAnswerStaysUntilTheNewPictureIsRead() {
        Reading reading(kWatching);
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        reading.harness.form().Startup();
        QTRY_VERIFY(VisibleTopLevel<AnswerFloat>("answerFloat") != nullptr);
        auto* answer = VisibleTopLevel<AnswerFloat>("answerFloat");
        QCOMPARE(answer->text(), QStringLiteral("北京"));

        reading.desktop.Hold(true);
        reading.desktop.Show("举头望明月的上一句是", Qt::darkRed);
        QTRY_COMPARE(reading.desktop.recognitions.load(), 2);
        QVERIFY(answer->isVisible());
        QCOMPARE(answer->text(), QStringLiteral("北京"));
        reading.desktop.Hold(false);
        QTRY_COMPARE(answer->text(), QStringLiteral("疑是地上霜"));
        QVERIFY(answer->isVisible());

        reading.desktop.restless = true;
        QTRY_VERIFY(!answer->isVisible());
        QVERIFY(reading.AwaitLooks(1));
        reading.desktop.restless = false;
        QTRY_VERIFY(answer->isVisible());
        QCOMPARE(answer->text(), QStringLiteral("疑是地上霜"));
    }

    // The recogniser's model loads when the overlay opens or watching starts, not when the
    // first picture comes to be read.
    void theModelLoadsBeforeTheFirstPicture() {
        {
            Reading picking;
            picking.harness.form().Startup();
            QCOMPARE(picking.desktop.recognisers.load(), 0);  // not reading: nothing loaded
            picking.Action("pickarea")->trigger();
            QTRY_VERIFY(VisibleTopLevel<AreaOverlay>("areaOverlay") != nullptr);
            QTRY_COMPARE(picking.desktop.recognisers.load(), 1);
            QCOMPARE(picking.desktop.recognitions.load(), 0);
            QTest::keyClick(VisibleTopLevel<AreaOverlay>("areaOverlay"), Qt::Key_Escape);
        }
        // Started watching an area that shows nothing to read yet (it lies off the desktop).
        Reading watching(QByteArray("1,1,1,700,500,200,40\r\n"));
        watching.harness.form().Startup();
        QVERIFY(watching.Action("readscreen")->isChecked());
        QTRY_COMPARE(watching.desktop.recognisers.load(), 1);
        QVERIFY(watching.AwaitLooks(3));
        QCOMPARE(watching.desktop.recognitions.load(), 0);
    }

    // Nothing close enough, or two questions the text cannot tell apart: no answer is shown.
    void aMisreadShowsNoAnswer() {
        const std::pair<const char*, const char*> cases[] = {
            {"今天天气很好", "没有相符的题目"},
            {"举头望明月的卜一句是", "无法确定"},
            {"", "没有读到文字"},
        };
        Reading reading(kWatching);
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        reading.harness.form().Startup();
        QTRY_COMPARE(reading.harness.ListTexts("List1").size(), 1);
        QColor colour = Qt::darkGreen;
        for (const auto& [text, note] : cases) {
            colour = colour.lighter(130);
            reading.desktop.Show(text, colour);
            QTRY_VERIFY2(
                reading.harness.Find<QLabel>("Label1")->text().contains(QString::fromUtf8(note)),
                text);
            QCOMPARE(reading.harness.ListTexts("List1"), QStringList());
            QCOMPARE(reading.harness.ListTexts("List2"), QStringList());
            QVERIFY(reading.harness.Find<QLabel>("Label4")->text().isEmpty());
            QVERIFY(VisibleTopLevel<AnswerFloat>("answerFloat") == nullptr);
        }
    }

    // A whole quiz panel: the question is found among its title and options, and the answer
    // names the option that holds it; without such an option, the answer alone.
    void aPanelNamesTheOptionToPress() {
        Reading reading(kWatching);
        reading.desktop.Show(
            "第3题  剩余时间：12秒\n中国的首都是哪里？\nA. 上海\nB. 北京\n"
            "C. 广州\nD. 深圳",
            Qt::darkBlue);
        reading.harness.form().Startup();
        auto& harness = reading.harness;
        QTRY_COMPARE(harness.ListTexts("List1"), QStringList({"中国的首都是哪里？"}));
        QCOMPARE(harness.ListTexts("List2"), QStringList({"北京"}));
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：B. 北京"));
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), QStringLiteral("中国的首都是哪里？"));
        auto* answer = VisibleTopLevel<AnswerFloat>("answerFloat");
        QVERIFY(answer != nullptr);
        QCOMPARE(answer->text(), QStringLiteral("B. 北京"));

        reading.desktop.Show(
            "第4题 00:08\n举头望明月的上一句是\n① 低头思故乡\n② 床前明月光\n"
            "③ 疑是地上霜\n④ 春眠不觉晓",
            Qt::darkRed);
        QTRY_COMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：③ 疑是地上霜"));
        QTRY_COMPARE(answer->text(), QStringLiteral("③ 疑是地上霜"));

        reading.desktop.Show("第5题\n举头望明月的下一句是\nA. 疑是地上霜\nB. 床前明月光",
                             Qt::darkGreen);
        QTRY_COMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：低头思故乡"));
        QTRY_COMPARE(answer->text(), QStringLiteral("低头思故乡"));
        // Clicking the row shows the answer as a click always does.
        harness.form().ShowReadQuestions({3}, QString());
        QCOMPARE(harness.Find<QLabel>("Label4")->text(), QStringLiteral("答案：北京"));
    }

    // A question read clearly that the bank lacks goes to the list beside the bank once, its
    // title and options left out; nothing is kept while reading is off or unclear.
    void aQuestionTheBankLacksIsKept() {
        Reading reading(kWatching);
        const QString list = reading.harness.File(kUnknownQuestionsFileName);
        reading.desktop.Show("第5题 00:12\n长江有多长？\nA. 六千三百公里\nB. 五千公里",
                             Qt::darkBlue);
        reading.harness.form().Startup();
        const QByteArray kept = QByteArray::fromStdString(EncodeCp936("\"长江有多长？\",\r\n"));
        QTRY_COMPARE(ReadFile(list), kept);
        // Read again at the next look, each way once more.
        QCOMPARE(reading.desktop.recognitions.load(), 2 * WaysRead());
        QVERIFY(reading.harness.Find<QLabel>("Label1")->text().contains(
            QStringLiteral("没有相符的题目")));

        // Again later, worded with other punctuation: not kept twice.
        reading.desktop.Show("中国的首都是哪里", Qt::darkRed);
        QTRY_COMPARE(reading.harness.ListTexts("List1").size(), 1);
        reading.desktop.Show("第6题\n长江有多长\nA. 六千三百公里\nB. 五千公里", Qt::darkGreen);
        QTRY_VERIFY(reading.harness.ListTexts("List1").isEmpty());
        QVERIFY(reading.AwaitLooks(3));
        QCOMPARE(ReadFile(list), kept);

        // A reading that differs at the second look is not clear enough.
        {
            QMutexLocker lock(&reading.desktop.mutex);
            reading.desktop.otherwise = "太阳系有几颗行早";
            reading.desktop.otherwiseFrom = reading.desktop.recognitions;
        }
        const int read = reading.desktop.recognitions;
        reading.desktop.Show("太阳系有几颗行星", Qt::darkCyan);
        QTRY_VERIFY(reading.desktop.recognitions >= read + 2 * WaysRead());
        QVERIFY(reading.AwaitLooks(3));
        QCOMPARE(ReadFile(list), kept);
        {
            QMutexLocker lock(&reading.desktop.mutex);
            reading.desktop.otherwise.clear();
        }

        // Nothing is read, so nothing kept, while reading is off.
        reading.Action("readscreen")->trigger();
        reading.desktop.Show("珠穆朗玛峰有多高", Qt::darkYellow);
        QTest::qWait(4 * ScreenReading::kLookIntervalMs);
        QCOMPARE(ReadFile(list), kept);
        reading.Action("readscreen")->trigger();
        QTRY_COMPARE(ReadFile(list),
                     kept + QByteArray::fromStdString(EncodeCp936("\"珠穆朗玛峰有多高\",\r\n")));
    }

    // Unticking stops the looks and is remembered; the float entry too.
    void untickingStopsWatchingAndIsSaved() {
        Reading reading(kWatching);
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        reading.harness.form().Startup();
        QTRY_COMPARE(reading.harness.ListTexts("List1").size(), 1);
        QVERIFY(VisibleTopLevel<AnswerFloat>("answerFloat") != nullptr);
        reading.Action("readscreen")->trigger();
        QVERIFY(!reading.Action("readscreen")->isChecked());
        QVERIFY(VisibleTopLevel<AnswerFloat>("answerFloat") == nullptr);
        QCOMPARE(ReadFile(reading.harness.File(kExtraSettingsFileName)),
                 QByteArray("1,0,1,10,20,200,40\r\n"));
        const int looks = reading.desktop.grabs;
        QTest::qWait(3 * ScreenReading::kLookIntervalMs);
        QCOMPARE(reading.desktop.grabs.load(), looks);

        reading.Action("answerfloat")->trigger();
        QCOMPARE(ReadFile(reading.harness.File(kExtraSettingsFileName)),
                 QByteArray("1,0,0,10,20,200,40\r\n"));
        reading.Action("readscreen")->trigger();
        reading.desktop.Show("举头望明月的下一句是", Qt::darkRed);
        QTRY_COMPARE(reading.harness.ListTexts("List1").value(0),
                     QStringLiteral("举头望明月的下一句是？"));
        QVERIFY(VisibleTopLevel<AnswerFloat>("answerFloat") == nullptr);  // not wanted
    }

    // Dragging a rectangle on the overlay marks the area and starts watching; Esc leaves all
    // as it was.
    void theOverlayMarksTheArea() {
        Reading reading;
        reading.harness.form().Startup();
        reading.Action("pickarea")->trigger();
        QTRY_VERIFY(VisibleTopLevel<AreaOverlay>("areaOverlay") != nullptr);
        auto* overlay = VisibleTopLevel<AreaOverlay>("areaOverlay");
        QTest::keyClick(overlay, Qt::Key_Escape);
        QTRY_VERIFY(VisibleTopLevel<AreaOverlay>("areaOverlay") == nullptr);
        QCOMPARE(ReadFile(reading.harness.File(kExtraSettingsFileName)), QByteArray("(none)"));
        QVERIFY(!reading.Action("readscreen")->isChecked());

        reading.Action("pickarea")->trigger();
        QTRY_VERIFY(VisibleTopLevel<AreaOverlay>("areaOverlay") != nullptr);
        overlay = VisibleTopLevel<AreaOverlay>("areaOverlay");
        QCOMPARE(overlay->geometry(), QRect(0, 0, 800, 600));
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
        QTest::mouseMove(overlay, QPoint(200, 200));
        QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QTRY_VERIFY(VisibleTopLevel<AreaOverlay>("areaOverlay") == nullptr);
        QVERIFY(reading.Action("readscreen")->isChecked());
        QCOMPARE(ReadFile(reading.harness.File(kExtraSettingsFileName)),
                 QByteArray("1,1,1,100,80,200,40\r\n"));
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        QTRY_COMPARE(reading.harness.ListTexts("List1").size(), 1);
    }

    void whyReadingCannotWorkIsToldOnce_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("captureUnavailable");
        QTest::addColumn<QString>("modelUnavailable");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("watching");
        QTest::newRow("no area") << QByteArray("1,1,1,0,0,0,0\r\n") << ""
                                 << ""
                                 << "还没有选择识别区域" << false;
        QTest::newRow("off the desktop") << QByteArray("1,1,1,700,500,200,40\r\n") << ""
                                         << ""
                                         << "不在屏幕上" << true;
        QTest::newRow("no X11") << kWatching << "当前是 Wayland 会话"
                                << ""
                                << "Wayland" << false;
        QTest::newRow("no model") << kWatching << ""
                                  << "找不到模型"
                                  << "找不到模型" << false;
    }
    void whyReadingCannotWorkIsToldOnce() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, captureUnavailable);
        QFETCH(QString, modelUnavailable);
        QFETCH(QString, told);
        QFETCH(bool, watching);
        Reading reading(settings);
        reading.desktop.unavailable = captureUnavailable.toStdString();
        reading.desktop.recogniserUnavailable = modelUnavailable.toStdString();
        reading.desktop.Show("中国的首都是哪里", Qt::darkBlue);
        reading.harness.form().Startup();
        const auto& messages = reading.harness.messages();
        QTRY_COMPARE(messages.size(), std::size_t{1});
        QVERIFY2(messages.front().text.contains(told), qPrintable(messages.front().text));
        QCOMPARE(reading.Action("readscreen")->isChecked(), watching);
        if (watching) QVERIFY(reading.AwaitLooks(3));
        QTest::qWait(2 * ScreenReading::kLookIntervalMs);
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(reading.harness.ListTexts("List1"), QStringList());
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::ScreenReadingTest)
#include "screen_reading_test.moc"
