// The real main window under a real window manager, which draws the frame the offscreen tests
// do not have: the outer size the layout works on includes it, the link row shows at the
// start-up size, the compact toggle takes the frame away and gives it back, Check1 keeps the
// window above another one, and coming back to the window is no click in the lists.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "fake_keys.h"
#include "ui/main/form1.h"
#include "window_fakes.h"

// Last: Xlib's macros (None, Bool, KeyPress) break headers that come after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Sizes in failure messages as width x height.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace vorn::test {
namespace {

// The window manager answers within this; QTRY waits for it, polling.
constexpr int kPatienceMs = 5000;
// 8500 x 3600 and 8500 x 2550 twips, 15 to the pixel, rounded to whole pixels.
const QSize kFullOuter(567, 240);
const QSize kCompactOuter(567, 170);
const char* const kLinkRow[] = {"Label9", "Label2", "Label5", "Label6", "Label7", "Label8"};

// Another client's window on a connection of the test's own, standing in for the game.
class OtherWindow {
public:
    OtherWindow() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 700, 400, 0, 0, 0);
        XStoreName(display_, window_, "game");
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~OtherWindow() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    bool Ready() const { return display_ != nullptr; }
    unsigned long Id() const { return window_; }

    // The managed windows from bottom to top, as the window manager keeps them.
    std::vector<unsigned long> Stacking() const {
        const Atom property = XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> windows;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), property, 0, 1024, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            windows.assign(ids, ids + count);
            XFree(data);
        }
        return windows;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

// Activates a window as a click on it would, through the window manager.
bool Activate(unsigned long window) {
    const std::string line = "xdotool windowactivate --sync " + std::to_string(window);
    return std::system(line.c_str()) == 0;
}

class Form1WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        std::ofstream bank(folder_.filePath(QString::fromLatin1(kBankFileName)).toStdString(),
                           std::ios::binary);
        for (const char* question : {"中国最长的河流", "世界最长的河流", "中国最大的湖"}) {
            bank << FormatRecord({FieldValue::MakeText(question), FieldValue::MakeText("答"),
                                  FieldValue::MakeText("x")});
        }
        bank.close();
        form_ = std::make_unique<Form1>(
            std::make_unique<testing::FakeKeyState>(), std::make_unique<testing::FakeKeySynth>(),
            std::make_unique<testing::RecordingMessageSink>(messages_), folder_.path());
        form_->Startup();
        // The frame is there once the window manager has said how wide it is.
        ASSERT_TRUE(QTest::qWaitFor([this] { return HasFrame(); }, kPatienceMs))
            << "run through with_xvfb.sh --window-manager";
    }

    template <typename T>
    T* Find(const char* name) {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    // What the window is, for failure messages.
    std::string Shape() const {
        const QRect outer = form_->frameGeometry();
        return "outer " + std::to_string(outer.width()) + " x " + std::to_string(outer.height()) +
               ", client " + std::to_string(form_->width()) + " x " +
               std::to_string(form_->height()) + ", state " +
               std::to_string(static_cast<int>(form_->windowState()));
    }

    bool HasFrame() const { return form_->frameGeometry().size() != form_->size(); }
    bool OuterSizeIs(QSize size) const { return form_->frameGeometry().size() == size; }

    // Every link of the row lies wholly inside the window's client area, and shows.
    void ExpectLinkRowVisible() {
        const QRect client = form_->centralWidget()->rect();
        for (const char* name : kLinkRow) {
            auto* label = Find<QLabel>(name);
            EXPECT_TRUE(label->isVisible()) << name;
            EXPECT_TRUE(client.contains(label->geometry())) << name;
        }
    }

    bool StacksAbove(const OtherWindow& other, unsigned long upper, unsigned long lower) {
        const std::vector<unsigned long> order = other.Stacking();
        const auto up = std::find(order.begin(), order.end(), upper);
        const auto low = std::find(order.begin(), order.end(), lower);
        return up != order.end() && low != order.end() && up > low;
    }

    QTemporaryDir folder_;
    std::vector<testing::RecordedMessage> messages_;
    std::unique_ptr<Form1> form_;
};

TEST_F(Form1WindowManagerTest, StartUpSizeCountsTheFrameAndShowsTheLinkRow) {
    EXPECT_TRUE(QTest::qWaitFor([this] { return OuterSizeIs(kFullOuter); }, kPatienceMs))
        << Shape();
    EXPECT_EQ(form_->frameGeometry().size(), kFullOuter);
    // The client area is the outer size less the frame, so the layout worked on the outer size.
    EXPECT_LT(form_->height(), kFullOuter.height());
    EXPECT_LT(form_->width(), kFullOuter.width() + 1);
    ExpectLinkRowVisible();
}

TEST_F(Form1WindowManagerTest, CompactToggleTakesTheFrameAwayAndGivesItBack) {
    auto* command1 = Find<QPushButton>("Command1");
    command1->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !HasFrame(); }, kPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([this] { return OuterSizeIs(kCompactOuter); }, kPatienceMs))
        << Shape();
    EXPECT_EQ(form_->size(), kCompactOuter);
    ExpectLinkRowVisible();

    command1->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return HasFrame(); }, kPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([this] { return OuterSizeIs(kFullOuter); }, kPatienceMs))
        << Shape();
    EXPECT_EQ(form_->frameGeometry().size(), kFullOuter);
    ExpectLinkRowVisible();
}

// A maximised window keeps the size the window manager gave it, with a frame or without: the
// toggle only changes what is inside. Qt's idea of the frame of a maximised window can lag
// behind, so the client area tells: as wide as the screen, and as high without a frame.
TEST_F(Form1WindowManagerTest, CompactToggleLeavesAMaximisedWindowMaximised) {
    const QSize screen = form_->screen()->availableGeometry().size();
    const auto fillsTheScreen = [&](bool framed) {
        return form_->isMaximized() && form_->width() == screen.width() &&
               (framed ? form_->height() < screen.height() : form_->height() == screen.height());
    };
    form_->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(true); }, kPatienceMs)) << Shape();
    auto* command1 = Find<QPushButton>("Command1");

    command1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(false); }, kPatienceMs)) << Shape();

    command1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(true); }, kPatienceMs)) << Shape();
}

TEST_F(Form1WindowManagerTest, Check1KeepsTheWindowAboveAnotherOne) {
    OtherWindow game;
    ASSERT_TRUE(game.Ready());
    const unsigned long form = form_->winId();
    auto* check1 = Find<QCheckBox>("Check1");

    check1->click();
    ASSERT_TRUE(Activate(game.Id()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return StacksAbove(game, form, game.Id()); }, kPatienceMs));
    QTest::qWait(100);  // let anything late from the window manager arrive; it must not change it
    EXPECT_TRUE(StacksAbove(game, form, game.Id()));

    check1->click();
    ASSERT_TRUE(Activate(game.Id()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return StacksAbove(game, game.Id(), form); }, kPatienceMs));
}

// The player picks a question, the query changes, and the player goes to the game and back with
// the list still holding the focus: the list makes its first row current, which is no click.
TEST_F(Form1WindowManagerTest, ComingBackToTheWindowKeepsTheQuestionShown) {
    OtherWindow game;
    ASSERT_TRUE(game.Ready());
    auto* text1 = Find<QLineEdit>("Text1");
    auto* list1 = Find<QAbstractItemView>("List1");
    auto* label1 = Find<QLabel>("Label1");
    ASSERT_TRUE(Activate(form_->winId()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    text1->setText(QStringLiteral("最长的"));
    const QRect second = list1->visualRect(list1->model()->index(1, 0));
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    ASSERT_EQ(label1->text().toStdString(), "世界最长的河流");
    text1->setText(QStringLiteral("最长的河"));
    ASSERT_FALSE(list1->currentIndex().isValid());
    ASSERT_TRUE(list1->hasFocus());

    ASSERT_TRUE(Activate(game.Id()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->isActiveWindow(); }, kPatienceMs));
    ASSERT_TRUE(Activate(form_->winId()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The list did get the focus back and made a row current: the case the fault was in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list1->currentIndex().isValid(); }, kPatienceMs));
    EXPECT_EQ(label1->text().toStdString(), "世界最长的河流");
    EXPECT_EQ(Find<QLabel>("Label4")->text().toStdString(), "答案：答");
}

}  // namespace
}  // namespace vorn::test
