// What the mode options, the query box's keys and clicks, the readings entry and the web
// addresses do.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/launcher.h"
#include "search/queries/result_lists.h"
#include "ui/extra_settings_saving.h"
#include "ui/main/form1.h"
#include "ui/message_sink.h"
#include "ui/program_file.h"

namespace vorn {

void Form1::SelectMode(bool pinyinMode) {
    Command3->setEnabled(!pinyinMode);
    EmptyVisibleLists();
    Text1->setText(QString());
    state_.PinyinMode = pinyinMode;
    Check2->setChecked(false);
    Check2->setEnabled(pinyinMode);
}

// The rule changes what matches: the rows on display were found by the other one, so search
// afresh rather than narrow them.
void Form1::OnReadingsTriggered(bool checked) {
    state_.AllReadings = checked;
    ChangeExtraSettings(ProgramFile(programFolder_, kExtraSettingsFileName), *messages_,
                        [checked](ExtraSettings& extra) { extra.AllReadings = checked ? 1 : 0; });
    vorn::ClearLists(state_.lists);
    Dispatch();
}

void Form1::SetLauncher(std::unique_ptr<Launcher> launcher) { launcher_ = std::move(launcher); }

// The program goes on without the page; the player only needs to know why nothing opened.
void Form1::OpenAddress(const std::string& address) {
    if (launcher_->OpenAddress(address)) return;
    messages_->Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                    QStringLiteral("无法打开浏览器，请检查系统是否设置了默认浏览器。"));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && settings_.EnterClears == 1) {
                Text1->setText(QString());
                EmptyVisibleLists();
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // Clicking into the query box ends keyboard monitoring.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Check2->setChecked(false);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Text1->setText(QString());
                ClearLists();
            }
            break;
        default:
            break;
    }
    // The query box still gets every event: Enter, clicks and double clicks included.
    return false;
}

}  // namespace vorn
