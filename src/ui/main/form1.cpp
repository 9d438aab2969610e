// The main window's life: making it, and closing it while dialogs may still be open.
#include "ui/main/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/launcher.h"
#include "ui/chinese_fonts.h"
#include "ui/dialogs/form2.h"
#include "ui/dialogs/form3.h"
#include "ui/dialogs/form4.h"
#include "ui/dialogs/form5.h"
#include "ui/message_sink.h"

namespace vorn {
namespace {

constexpr qreal kFormFontPoints = 9;
constexpr int kFrameWatchMs = 100;

}  // namespace

Form1::Form1(std::unique_ptr<KeyState> keys, std::unique_ptr<KeySynth> synth,
             std::unique_ptr<MessageSink> messages, QString programFolder, QWidget* parent)
    : QMainWindow(parent),
      keys_(std::move(keys)),
      synth_(std::move(synth)),
      messages_(std::move(messages)),
      launcher_(CreateLauncher()),
      programFolder_(std::move(programFolder)),
      index_(std::make_unique<BankIndex>(bank_)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane题目查询器V1.55 - vorn 项目出品"));
    setWindowIcon(QIcon(QStringLiteral(":/vorn.svg")));
    setFont(SongTiFont(kFormFontPoints));
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    ResizeToDesign();
    Timer1->start();
    // The window manager may put its frame around the window some time after it is shown, and
    // nothing tells the window when: look for it now and then, as the outer size counts it.
    auto* frameWatch = new QTimer(this);
    frameWatch->setInterval(kFrameWatchMs);
    connect(frameWatch, &QTimer::timeout, this, &Form1::LayOutForNewFrame);
    frameWatch->start();
}

// The lists read the bank and the result lists, which go with this object: the controls go first.
Form1::~Form1() {
    delete takeCentralWidget();
    // Screen reading may still be reading against the bank on a thread of its own: it ends first.
    delete screenReading_;
}

// The program ends when its last window is closed. The dialogs stay when the main window is
// closed before them, each with its own closing behaviour, and the last of them ends it.
void Form1::closeEvent(QCloseEvent* event) {
    if (exiting_ || !DialogOpen()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Nobody sees the query box any more: keys typed in the game must not land there.
    Check2->setChecked(false);
    hide();
    event->ignore();
}

bool Form1::DialogOpen() const {
    const QWidget* dialogs[] = {form2_.data(), form3_.data(), form4_.data(), form5_.data()};
    return std::any_of(std::begin(dialogs), std::end(dialogs), [](const QWidget* dialog) {
        return dialog != nullptr && dialog->isVisible();
    });
}

void Form1::EndIfLastWindow() {
    if (!isVisible() && !DialogOpen()) QCoreApplication::quit();
}

}  // namespace vorn
