/*
 * Shows each message as a modal box with one OK button over the active window; exec blocks until
 * the player closes it.
 */
#include "ui/message_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace vorn {

void MessageBoxSink::Show(MessageIcon icon, const QString& title, const QString& text) {
    // Exclamation becomes Qt's Warning; Information and any other value become Information.
    const QMessageBox::Icon boxIcon = icon == MessageIcon::Question      ? QMessageBox::Question
                                      : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                                         : QMessageBox::Information;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace vorn
