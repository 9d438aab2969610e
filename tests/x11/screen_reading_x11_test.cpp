// Screen reading end to end on a real X display: a stand-in game shows one question, then
// another; the main window, watching the game's question area through the real capture and
// recogniser, shows each right answer in its lists and beside the area; a still screen is not
// read again; unticking stops the watch; and keys and clicks still reach the game with the
// answer label over it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <memory>

#include "bank/extra_settings_store.h"
#include "bank_file.h"
#include "real_reading_test.h"
#include "screen_fakes.h"
#include "top_level.h"
#include "ui/main/form1.h"
#include "ui/screen/answer_float.h"
#include "ui/screen/answer_place.h"
#include "window_fakes.h"

namespace vorn::test {
namespace {

// The game: its question drawn light on dark near its top, and every key and click it gets.
class StandInGame : public QWidget {
public:
    StandInGame() {
        setWindowTitle(QStringLiteral("game"));
        setGeometry(kPlace);
    }
    void Ask(const QString& question) {
        question_ = question;
        repaint();
    }
    std::vector<int> keys;
    std::vector<QPoint> clicks;

    static constexpr QRect kPlace{0, 560, 700, 300};
    // Where the question shows, on the desktop.
    static constexpr QRect kQuestionArea{10, 570, 520, 50};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(30, 35, 60));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(QColor(255, 235, 150));
        painter.drawText(QRect(20, 20, 500, 30), Qt::AlignLeft | Qt::AlignVCenter, question_);
    }
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    void mousePressEvent(QMouseEvent* event) override {
        clicks.push_back(event->globalPosition().toPoint());
    }

private:
    QString question_;
};

// How often the platform's own capture and recogniser were used.
struct Counts {
    std::atomic<int> looks{0};
    std::atomic<int> readings{0};
};

bool XDoTool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

class ScreenReadingX11Test : public testing::RealReadingTest {
protected:
    ScreenReadingX11Test() : RealReadingTest(kBank) {}

    void SetUp() override {
        RealReadingTest::SetUp();
        if (!Ready()) return;
        const QRect area = StandInGame::kQuestionArea;
        ASSERT_TRUE(SaveExtraSettings({1, 1, 1, area.x(), area.y(), area.width(), area.height()},
                                      File(kExtraSettingsFileName)));

        game_.Ask(QString());
        game_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&game_));
        form_ = MakeWindow();
        form_->ScreenReader().UseSources(
            [this] { return std::make_unique<testing::CountedCapture>(counts_.looks); },
            [this] { return std::make_unique<testing::CountedRecogniser>(counts_.readings); });
        form_->Startup();
        ASSERT_TRUE(form_->findChild<QAction*>("readscreen")->isChecked());
    }

    QString FirstQuestion() {
        QAbstractItemModel* model = form_->findChild<QAbstractItemView*>("List1")->model();
        return model->rowCount() == 0 ? QString() : model->index(0, 0).data().toString();
    }
    QLabel* Float() { return testing::VisibleTopLevel<QLabel>("answerFloat"); }
    bool AwaitLooks(int count) {
        const int until = counts_.looks + count;
        return QTest::qWaitFor([&] { return counts_.looks >= until; }, 5000);
    }

    static inline const std::vector<testing::BankRow> kBank = {
        {"“举头望明月”的下一句是？", "低头思故乡", ""},
        {"“举头望明月”的上一句是？", "疑是地上霜", ""},
        {"中国的首都是哪里？", "北京", ""},
        {"一年有几个季节？", "四个", ""},
    };

    StandInGame game_;
    Counts counts_;
    std::unique_ptr<Form1> form_;
};

TEST_F(ScreenReadingX11Test, EachQuestionOnScreenBringsItsAnswer) {
    const std::pair<const char*, const char*> shown[] = {
        {"“举头望明月”的上一句是？", "疑是地上霜"},
        {"“举头望明月”的下一句是？", "低头思故乡"},
        {"中国的首都是哪里？", "北京"},
    };
    for (const auto& [question, answer] : shown) {
        SCOPED_TRACE(question);
        game_.Ask(QString::fromUtf8(question));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FirstQuestion() == question; }, 10000))
            << FirstQuestion().toStdString();
        EXPECT_EQ(form_->findChild<QLabel*>("Label4")->text(),
                  QStringLiteral("答案：") + QString::fromUtf8(answer));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Float() != nullptr; }, 5000));
        EXPECT_EQ(Float()->text(), QString::fromUtf8(answer));
        EXPECT_EQ(Float()->geometry().topLeft(),
                  QPoint(StandInGame::kQuestionArea.right() + 1 + kAnswerGap,
                         StandInGame::kQuestionArea.top()));
    }
    EXPECT_TRUE(messages_.empty());

    // A still screen is looked at, never read again.
    const int readings = counts_.readings;
    ASSERT_TRUE(AwaitLooks(6));
    EXPECT_EQ(counts_.readings, readings);

    // Keys and clicks reach the game through and beside the answer label.
    ASSERT_NE(Float(), nullptr);
    const QPoint onLabel = Float()->geometry().center();
    ASSERT_TRUE(XDoTool(
        {"mousemove", QString::number(onLabel.x()), QString::number(onLabel.y()), "click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !game_.clicks.empty(); }, 5000));
    EXPECT_EQ(game_.clicks.back(), onLabel);
    game_.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return game_.isActiveWindow(); }, 5000));
    ASSERT_TRUE(XDoTool({"key", "a"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !game_.keys.empty(); }, 5000));
    EXPECT_EQ(game_.keys.back(), Qt::Key_A);
    EXPECT_TRUE(game_.isActiveWindow());

    // Unticked: the area is no longer looked at, and a new question changes nothing.
    form_->findChild<QAction*>("readscreen")->trigger();
    EXPECT_EQ(Float(), nullptr);
    const int looks = counts_.looks;
    game_.Ask(QStringLiteral("一年有几个季节？"));
    QTest::qWait(4 * ScreenReading::kLookIntervalMs);
    EXPECT_EQ(counts_.looks, looks);
    EXPECT_EQ(FirstQuestion(), QStringLiteral("中国的首都是哪里？"));
}

}  // namespace
}  // namespace vorn::test
