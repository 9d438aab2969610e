// The main window's life and start-up: making it with its controls in their order, loading the
// bank and the settings, and closing it while dialogs may still be open. The query panel, the
// frame, the link row and the menus each have their own file.
#include "ui/main/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "bank/extra_settings_store.h"
#include "loading/indexed_bank_load.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/launcher.h"
#include "ui/chinese_fonts.h"
#include "ui/dialogs/form2.h"
#include "ui/dialogs/form3.h"
#include "ui/dialogs/form4.h"
#include "ui/dialogs/form5.h"
#include "ui/main/result_list_view.h"
#include "ui/message_sink.h"
#include "ui/program_file.h"

namespace vorn {
namespace {

constexpr qreal kFormFontPoints = 9;
constexpr int kFrameWatchMs = 100;
// How long start-up waits for the window manager to put the loading text on screen.
constexpr int kExposeWaitMs = 500;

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
    ConnectQueryPanel();
    ConnectFrame();
    ConnectLinkRow();
    ConnectMenus();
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

// The controls in the order the window has always made them, which is their tab order: each
// collaborator's part where it stands in that order.
void Form1::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // Every layout places these again; until then they stand where the full layout puts them.
    const MainLayout design = Layout({}, false, 0);
    CreateQueryBox(client, design);
    CreateCompactButton(client, design);
    CreateResultPanel(client, design);
    CreateLinkRow(client, design);
    CreateMonitorTimer();
}

// The load event: keyword mode, the loading text on screen, the bank, then the settings.
void Form1::Startup() {
    compactMode_ = false;
    if (Option1->isChecked()) {
        SelectMode(false);
    } else {
        Option1->setChecked(true);
    }
    Check2->setEnabled(false);
    Label1->setText(QString::fromUtf8(kLoadingText));
    ShowNow();

    std::string status;
    LoadIndexedBank(ProgramFile(programFolder_, kBankFileName), bank_, index_, status);
    Label1->setText(QString::fromStdString(status));
    ReloadSettings();
    const ExtraSettings extra =
        LoadExtraSettings(ProgramFile(programFolder_, kExtraSettingsFileName));
    state_.AllReadings = extra.AllReadings == 1;
    readings->setChecked(state_.AllReadings);
    screenReading_->Restore(extra);
}

// Loading a large bank keeps the event loop away for a while: the loading text must already be
// on screen, so wait until the window system shows the window and paint it there and then.
void Form1::ShowNow() {
    show();
    for (int waited = 0; waited < kExposeWaitMs; waited += kWaitStepMs) {
        QCoreApplication::processEvents();
        if (windowHandle() != nullptr && windowHandle()->isExposed()) break;
        QThread::msleep(kWaitStepMs);
    }
    // Only a window on screen has the window manager's frame around it, and the frame counts
    // towards the minimum outer size: lay out from the design size again now that it is known.
    ResizeToDesign();
    repaint();
}

void Form1::ApplySettings(const Settings& settings) {
    settings_ = settings;
    state_.settings = settings;
    QFont questionFont = List1->font();
    questionFont.setPointSize(settings.QuestionFontSize);
    List1->setFont(questionFont);
    QFont answerFont = List2->font();
    answerFont.setPointSize(settings.AnswerFontSize);
    List2->setFont(answerFont);
    ApplyLayout();
}

void Form1::ReloadSettings() {
    ApplySettings(LoadSettings(ProgramFile(programFolder_, kSettingsFileName)));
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
