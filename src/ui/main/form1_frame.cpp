// The window's frame and size: the outer size the layout works in, compact mode without the
// frame and its button, staying on top, and laying the controls out again whenever any of them
// changes.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include "platform/topmost.h"
#include "ui/main/form1.h"
#include "ui/main/link_label.h"
#include "ui/main/result_list_view.h"
#include "ui/placed.h"
#include "ui/twips.h"

namespace vorn {
namespace {

// How long the compact toggle waits for the window manager to take the frame away or give it back.
constexpr int kFrameWaitMs = 500;

}  // namespace

void Form1::CreateCompactButton(QWidget* client, const MainLayout& design) {
    Command1 =
        Placed(new QPushButton(QStringLiteral("简略模式"), client), "Command1", design.Command1);
    Command1->setToolTip(QStringLiteral("将窗口缩减到最精简"));
}

void Form1::ConnectFrame() {
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (windowHandle() == nullptr) create();
        SetTopmost(windowHandle(), on);
        SyncWindowFlags();
    });
    connect(Command1, &QPushButton::clicked, this, &Form1::ToggleCompactMode);
}

// The design's client area of 8385 x 2790 twips below the menus; the layout enlarges it.
void Form1::ResizeToDesign() {
    resize(TwipsToPixels(8385), TwipsToPixels(2790) + menuBar()->sizeHint().height());
    ApplyLayout();
}

void Form1::LayOutForNewFrame() {
    if (compactMode_) return;
    const QMargins seen = SeenFrame();
    if (!seen.isNull() && seen != knownFrame_) ApplyLayout();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyLayout();
}

void Form1::ToggleCompactMode() {
    compactMode_ = !compactMode_;
    Command1->setText(compactMode_ ? QStringLiteral("完整模式") : QStringLiteral("简略模式"));
    if (windowHandle() == nullptr) create();
    // setWindowFlag would hide the shown window; the window handle changes it in place.
    const Qt::WindowFlags flags = windowHandle()->flags();
    windowHandle()->setFlags(compactMode_ ? flags | Qt::FramelessWindowHint
                                          : flags & ~Qt::FramelessWindowHint);
    SyncWindowFlags();
    others->menuAction()->setVisible(!compactMode_);
    helps->menuAction()->setVisible(!compactMode_);
    menuBar()->setVisible(!compactMode_);
    for (QLabel* label : {Label1, Label3, Label4}) label->setVisible(!compactMode_);
    if (!compactMode_) {
        const std::initializer_list<QWidget*> linkRow = {Label2, Label5, Label6,
                                                         Label7, Label8, Label9};
        for (QWidget* link : linkRow) link->show();
    }
    if (Sizable()) {
        AwaitFrameChange();
        SetOuterSize({kMinimumWidth, compactMode_ ? kCompactMinimumHeight : kFullMinimumHeight});
    }
    ApplyLayout();
}

void Form1::SyncWindowFlags() { overrideWindowFlags(windowHandle()->flags()); }

QMargins Form1::SeenFrame() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins Form1::FrameMargins() {
    // Without a border the outer size is the client size, whatever the window manager has not
    // caught up with yet; a frame given back shows up late, so the last one seen stands in.
    if (compactMode_) return {};
    const QMargins seen = SeenFrame();
    if (!seen.isNull()) knownFrame_ = seen;
    return knownFrame_;
}

// The window manager takes the frame away or gives it back in its own time, and first reports
// the window at its old size: a size set before then is lost to the layout of that report.
// Where nothing has ever drawn a frame there is nothing to wait for.
void Form1::AwaitFrameChange() {
    if (knownFrame_.isNull()) return;
    for (int waited = 0; waited < kFrameWaitMs && SeenFrame().isNull() != compactMode_;
         waited += kWaitStepMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kWaitStepMs);
    }
}

TwipSize Form1::OuterSize() {
    const QMargins frame = FrameMargins();
    return {PixelsToTwips(width() + frame.left() + frame.right()),
            PixelsToTwips(height() + frame.top() + frame.bottom())};
}

void Form1::SetOuterSize(TwipSize outer) {
    const QMargins frame = FrameMargins();
    resize(TwipsToPixels(outer.width) - frame.left() - frame.right(),
           TwipsToPixels(outer.height) - frame.top() - frame.bottom());
}

// A minimised, maximised or full-screen window keeps the size the window manager gave it.
bool Form1::Sizable() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Form1::ApplyLayout() {
    const TwipSize outer = OuterSize();
    MainLayout layout = Layout(outer, compactMode_, settings_.AnswerLeft);
    if (Sizable() && !(layout.outer == outer)) {
        SetOuterSize(layout.outer);
        // The size may take effect at once, with no resize event to follow: lay out what it is.
        layout = Layout(OuterSize(), compactMode_, settings_.AnswerLeft);
    }
    const std::pair<QWidget*, const TwipRect&> places[] = {
        {Text1, layout.Text1},   {Command3, layout.Command3}, {Command1, layout.Command1},
        {List1, layout.List1},   {List2, layout.List2},       {Frame1, layout.Frame1},
        {Label1, layout.Label1}, {Label3, layout.Label3},     {Label4, layout.Label4},
        {Label9, layout.Label9}, {Label2, layout.Label2},     {Label5, layout.Label5},
        {Label6, layout.Label6}, {Label7, layout.Label7},     {Label8, layout.Label8},
    };
    for (const auto& [widget, place] : places) widget->setGeometry(TwipRectToPixels(place));
}

}  // namespace vorn
