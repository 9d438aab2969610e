// The menus and the dialogs they open: adding and importing questions, the settings, screen
// reading's entries, the readings rule, about, and ending the program.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "bank/extra_settings_store.h"
#include "import/unknown_questions.h"
#include "ui/dialogs/form2.h"
#include "ui/dialogs/form3.h"
#include "ui/dialogs/form4.h"
#include "ui/dialogs/form5.h"
#include "ui/main/form1.h"
#include "ui/message_sink.h"
#include "ui/program_file.h"

namespace vorn {

void Form1::CreateMenus() {
    others = menuBar()->addMenu(QStringLiteral("功能(&F)"));
    others->setObjectName(QStringLiteral("others"));
    addnew = others->addAction(QStringLiteral("添加新题目"));
    addnew->setObjectName(QStringLiteral("addnew"));
    getin = others->addAction(QStringLiteral("导入题目"));
    getin->setObjectName(QStringLiteral("getin"));
    settings = others->addAction(QStringLiteral("设置"));
    settings->setObjectName(QStringLiteral("settings"));
    screenReading_ =
        new ScreenReading(*this, *messages_, ProgramFile(programFolder_, kExtraSettingsFileName),
                          ProgramFile(programFolder_, kUnknownQuestionsFileName), this);
    for (QAction* action : screenReading_->Actions()) others->addAction(action);
    readings = others->addAction(QStringLiteral("多音字匹配"));
    readings->setObjectName(QStringLiteral("readings"));
    readings->setCheckable(true);
    readings->setToolTip(
        QStringLiteral("拼音查询时多音字的每个读音都可以匹配，取消则只按题库中的拼音匹配"));
    others->setToolTipsVisible(true);
    others->addSeparator()->setObjectName(QStringLiteral("blank"));
    exitprog = others->addAction(QStringLiteral("退出  Alt+F4"));
    exitprog->setObjectName(QStringLiteral("exitprog"));
    helps = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    helps->setObjectName(QStringLiteral("helps"));
    aboutme = helps->addAction(QStringLiteral("关于…"));
    aboutme->setObjectName(QStringLiteral("aboutme"));
}

// The dialogs are modeless and one of a kind: asking again brings the open one to the front.
template <typename Dialog, typename... Needs>
Dialog* Form1::ShowOnce(QPointer<Dialog>& dialog, Needs&&... needs) {
    if (dialog.isNull()) {
        dialog = new Dialog(*this, std::forward<Needs>(needs)...);
        // Queued: the dialog's pointer here is cleared only once it is gone.
        connect(dialog, &QObject::destroyed, this, &Form1::EndIfLastWindow, Qt::QueuedConnection);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void Form1::ConnectMenus() {
    connect(settings, &QAction::triggered, this, [this] {
        // Unique: the settings dialog is the same one each time it is asked for again.
        connect(ShowOnce(form4_, *messages_, ProgramFile(programFolder_, kSettingsFileName)),
                &Form4::SettingsSaved, this, &Form1::ReloadSettings, Qt::UniqueConnection);
    });
    connect(readings, &QAction::triggered, this, &Form1::OnReadingsTriggered);
    connect(aboutme, &QAction::triggered, this, [this] { ShowOnce(form3_); });
    connect(addnew, &QAction::triggered, this,
            [this] { ShowOnce(form2_, *messages_, ProgramFile(programFolder_, kBankFileName)); });
    connect(getin, &QAction::triggered, this,
            [this] { ShowOnce(form5_, *messages_, programFolder_); });
    connect(exitprog, &QAction::triggered, this, [this] {
        // Ending the program is no time to tell the player about the next start.
        if (!form2_.isNull()) form2_->CloseForExit();
        exiting_ = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}

}  // namespace vorn
