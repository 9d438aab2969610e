// Start-up: the window on screen with the loading text, then the bank and the settings; and
// carrying settings into the window later.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QThread>
#include <QWindow>

#include "bank/extra_settings_store.h"
#include "loading/indexed_bank_load.h"
#include "ui/main/form1.h"
#include "ui/main/result_list_view.h"
#include "ui/program_file.h"

namespace vorn {
namespace {

// How long start-up waits for the window manager to put the loading text on screen.
constexpr int kExposeWaitMs = 500;

}  // namespace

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

}  // namespace vorn
