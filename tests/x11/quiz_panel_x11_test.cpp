// A quiz panel read off a real X display under a window manager: a stand-in game shows a panel
// (title with the question number and the time left, ticking; the question; four options), the
// panel, or its question's line, is marked on the overlay with the mouse, and the lists, Label1,
// Label4 and the answer label show its question and answer; the answer label lies beside the
// area, over neither the area nor the lines under it. Then the game asks the next question and
// the answer follows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <memory>

#include "bank/extra_settings_store.h"
#include "bank_file.h"
#include "real_reading_test.h"
#include "top_level.h"
#include "ui/main/form1.h"
#include "ui/screen/answer_place.h"
#include "ui/screen/area_overlay.h"
#include "window_fakes.h"

namespace vorn::test {
namespace {

constexpr int kPatienceMs = 15000;

struct Question {
    int number;
    const char* question;
    const char* options[4];
    const char* answer;
};

const Question kFirst = {
    3, "下列哪位科学家提出了相对论？", {"牛顿", "爱因斯坦", "伽利略", "居里夫人"}, "爱因斯坦"};
const Question kSecond = {4, "中国的首都是哪座城市？", {"上海", "广州", "北京", "南京"}, "北京"};

const std::vector<testing::BankRow> kBank = {
    {"下列哪位科学家提出了相对论？", "爱因斯坦", ""},
    {"下列哪位科学家发现了万有引力？", "牛顿", ""},
    {"中国的首都是哪座城市？", "北京", ""},
    {"日本的首都是哪座城市？", "东京", ""},
    {"一年有几个季节？", "四个", ""},
};

// The game's quiz panel, drawn as games draw it: light text on a dark panel, the time left
// counting down every second.
class QuizGame : public QWidget {
public:
    QuizGame() {
        setWindowTitle(QStringLiteral("game"));
        resize(720, 420);
        connect(&clock_, &QTimer::timeout, this, [this] {
            secondsLeft_ = secondsLeft_ > 1 ? secondsLeft_ - 1 : 20;
            update(kPanel);
        });
        clock_.start(1000);
    }
    void Ask(const Question& question) {
        question_ = &question;
        secondsLeft_ = 20;
        repaint();
    }
    // The panel, on the desktop.
    QRect PanelOnDesktop() const { return QRect(mapToGlobal(kPanel.topLeft()), kPanel.size()); }

    static constexpr QRect kPanel{30, 30, 500, 250};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(70, 90, 60));  // the game's scene around the panel
        painter.fillRect(kPanel, QColor(28, 30, 48));
        if (question_ == nullptr) return;
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(18);
        painter.setFont(font);
        const QPoint at = kPanel.topLeft();
        painter.setPen(QColor(190, 190, 200));
        painter.drawText(at + QPoint(16, 30), QStringLiteral("第 %1 题       剩余时间：%2 秒")
                                                  .arg(question_->number)
                                                  .arg(secondsLeft_));
        painter.setPen(QColor(255, 232, 150));
        painter.drawText(at + QPoint(16, 75), QString::fromUtf8(question_->question));
        painter.setPen(QColor(235, 235, 235));
        for (int i = 0; i < 4; ++i) {
            painter.drawText(at + QPoint(30, 120 + 34 * i),
                             QString(QChar(u'A' + i)) + QStringLiteral(". ") +
                                 QString::fromUtf8(question_->options[i]));
        }
    }

private:
    const Question* question_ = nullptr;
    int secondsLeft_ = 20;
    QTimer clock_;
};

using testing::VisibleTopLevel;

bool XDoTool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString Number(int value) { return QString::number(value); }

class QuizPanelX11Test : public testing::RealReadingTest {
protected:
    QuizPanelX11Test() : RealReadingTest(kBank) {}

    void SetUp() override {
        RealReadingTest::SetUp();
        if (!Ready()) return;
        game_.move(40, 360);
        game_.Ask(kFirst);
        game_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&game_));
        form_ = MakeWindow();
        form_->Startup();
        // Out of the game's way, as a player would put it.
        form_->move(800, 20);
    }

    QString ListFirst(const char* list) {
        QAbstractItemModel* model = form_->findChild<QAbstractItemView*>(list)->model();
        return model->rowCount() == 0 ? QString() : model->index(0, 0).data().toString();
    }
    QString LabelText(const char* name) { return form_->findChild<QLabel*>(name)->text(); }

    // The question and its answer in both lists, both labels and the answer label, which lies
    // beside the marked area. With the options in the area, the labels name the one to press
    // ("B. 爱因斯坦"); without, the answer alone.
    void ExpectShown(const Question& shown, const QRect& area, bool optionsMarked) {
        const QString question = QString::fromUtf8(shown.question);
        const QString answer = QString::fromUtf8(shown.answer);
        QString press = answer;
        for (int i = 0; i < 4; ++i) {
            if (optionsMarked && QString::fromUtf8(shown.options[i]) == answer) {
                press = QString(QChar('A' + i)) + QStringLiteral(". ") + answer;
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ListFirst("List1") == question; }, kPatienceMs))
            << "List1: " << ListFirst("List1").toStdString()
            << "; Label1: " << LabelText("Label1").toStdString();
        EXPECT_EQ(ListFirst("List2"), answer);
        EXPECT_EQ(LabelText("Label1"), question);
        EXPECT_EQ(LabelText("Label4"), QStringLiteral("答案：") + press);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* label = VisibleTopLevel<QLabel>("answerFloat");
                return label != nullptr && label->text() == press;
            },
            kPatienceMs))
            << "answer label: "
            << (VisibleTopLevel<QLabel>("answerFloat")
                    ? VisibleTopLevel<QLabel>("answerFloat")->text()
                    : "")
                   .toStdString();
        const QRect place = VisibleTopLevel<QLabel>("answerFloat")->geometry();
        const QRect under(area.left(), area.bottom() + 1, area.width(), kLinesUnderArea);
        EXPECT_FALSE(place.intersects(area));
        EXPECT_FALSE(place.intersects(under));
        EXPECT_EQ(place.left(), area.right() + 1 + kAnswerGap);  // the screen has room there
    }

    void MarkAndFollow(const QRect& area, bool optionsMarked);

    QuizGame game_;
    std::unique_ptr<Form1> form_;
};

// Marks the area on the overlay, dragging the mouse as a player does, and checks that the
// game's question and answer are shown, then those of its next question.
void QuizPanelX11Test::MarkAndFollow(const QRect& area, bool optionsMarked) {
    form_->findChild<QAction*>("pickarea")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return VisibleTopLevel<AreaOverlay>("areaOverlay") != nullptr; }, kPatienceMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(VisibleTopLevel<AreaOverlay>("areaOverlay")));
    ASSERT_TRUE(XDoTool({"mousemove", Number(area.left()), Number(area.top()), "mousedown", "1"}));
    ASSERT_TRUE(XDoTool({"mousemove", Number(area.center().x()), Number(area.center().y())}));
    ASSERT_TRUE(XDoTool(
        {"mousemove", Number(area.right() + 1), Number(area.bottom() + 1), "mouseup", "1"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return VisibleTopLevel<AreaOverlay>("areaOverlay") == nullptr; }, kPatienceMs));
    ASSERT_TRUE(form_->findChild<QAction*>("readscreen")->isChecked());
    const ExtraSettings saved = LoadExtraSettings(File(kExtraSettingsFileName));
    EXPECT_EQ(QRect(saved.AreaLeft, saved.AreaTop, saved.AreaWidth, saved.AreaHeight), area);

    ExpectShown(kFirst, area, optionsMarked);
    game_.Ask(kSecond);
    ExpectShown(kSecond, area, optionsMarked);
    EXPECT_TRUE(messages_.empty());
}

// What most players mark: the whole panel, title, timer and options included.
TEST_F(QuizPanelX11Test, TheWholePanelMarked) { MarkAndFollow(game_.PanelOnDesktop(), true); }

// The question's line alone.
TEST_F(QuizPanelX11Test, TheQuestionLineMarked) {
    const QRect panel = game_.PanelOnDesktop();
    MarkAndFollow(QRect(panel.left() + 8, panel.top() + 50, 470, 36), false);
}

}  // namespace
}  // namespace vorn::test
