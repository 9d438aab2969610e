// The keyboard monitor's hooks: whether it runs, the query it reads and writes, and turning it
// on and off.
#include <QCheckBox>
#include <QLineEdit>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "ui/main/form1.h"
#include "ui/message_sink.h"

namespace vorn {

bool Form1::MonitorTicked() const { return Check2->isChecked(); }

// The query box's text as the searches last read it: Text1 copies every change into it.
std::string Form1::QueryText() const { return state_.queryBox; }

void Form1::SetQueryText(const std::string& utf8) { Text1->setText(QString::fromStdString(utf8)); }

// Keys are collected only while monitoring is on: otherwise every key typed anywhere would
// pile up for the next tick to wade through.
void Form1::OnCheck2Toggled(bool ticked) {
    if (!ticked) {
        keys_->StopListening();
        return;
    }
    keys_->Listen();
    if (toldMonitorUnavailable_) return;
    const std::string reason = MonitorUnavailable(*keys_, *synth_);
    if (reason.empty()) return;
    toldMonitorUnavailable_ = true;
    messages_->Show(MessageIcon::Information, QStringLiteral("提示"),
                    QString::fromStdString(reason));
}

}  // namespace vorn
