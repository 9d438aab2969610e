// What the add and import dialogs leave behind, for their tests: the messages the player was
// shown, written out so that a failed comparison reads plainly, and the bytes of bank files.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <vector>

#include "platform/codepage.h"
#include "window_fakes.h"

namespace vorn::testing {

inline QString Describe(MessageIcon icon, const QString& title, const QString& text) {
    const char* const icons[] = {"information", "question", "exclamation"};
    return QString::fromLatin1(icons[static_cast<int>(icon)]) + " | " + title + " | " + text;
}

inline QStringList Describe(const std::vector<RecordedMessage>& messages) {
    QStringList lines;
    for (const RecordedMessage& message : messages) {
        lines << Describe(message.icon, message.title, message.text);
    }
    return lines;
}

// The file's bytes; none when it does not exist.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray Cp936(const QString& text) {
    return QByteArray::fromStdString(EncodeCp936(text.toStdString()));
}

}  // namespace vorn::testing
