// Connecting the main window's controls, menu entries and timer to what they do.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/topmost.h"
#include "ui/dialogs/form2.h"
#include "ui/dialogs/form3.h"
#include "ui/dialogs/form4.h"
#include "ui/dialogs/form5.h"
#include "ui/main/form1.h"
#include "ui/main/link_label.h"
#include "ui/main/result_list_view.h"
#include "ui/message_sink.h"
#include "ui/program_file.h"
#include "web/web_addresses.h"
#include "web/web_search.h"

namespace vorn {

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

void Form1::ConnectHandlers() {
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.queryBox = text.toStdString();
        Dispatch();
    });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SelectMode(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SelectMode(true);
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) { state_.MultipleKeywords = on; });
    connect(Check2, &QCheckBox::toggled, this, &Form1::OnCheck2Toggled);
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (windowHandle() == nullptr) create();
        SetTopmost(windowHandle(), on);
        SyncWindowFlags();
    });
    connect(Command1, &QPushButton::clicked, this, &Form1::ToggleCompactMode);
    connect(Command3, &QPushButton::clicked, this,
            [this] { OpenAddress(SearchAddress(Text1->text().toStdString())); });
    const std::pair<LinkLabel*, std::string> pages[] = {
        {Label2, std::string(kGameZoneAddress) + "/map/map.html"},
        {Label5, std::string(kGameZoneAddress) + "/renwu/renwu.html"},
        {Label6, std::string(kGameZoneAddress) + "/jingyan/jingyan.shtml"},
        {Label7, std::string(kGameZoneAddress) + "/jiaoliu/jiaoliu.shtml"},
        {Label8, std::string(kForumAddress) + "/list.php?id=1262&sid=1263"},
    };
    for (const auto& [link, address] : pages) {
        connect(link, &LinkLabel::clicked, this, [this, page = address] { OpenAddress(page); });
    }
    // A row becoming selected is the lists' click: by mouse, by the arrow keys, or by the other
    // list. A row that only becomes current is none: the list makes its first row current when
    // it gets the focus back, and that must not replace the question shown.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) OnList1Click(selected.indexes().first().row());
            });
    connect(List2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) OnList2Click(selected.indexes().first().row());
            });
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
    connect(Timer1, &QTimer::timeout, this, [this] { MonitorTick(*keys_, *synth_, *this); });
}

}  // namespace vorn
