// The bank and the settings files live in the program's folder, which the windows are handed at
// start-up rather than reading the process's current folder behind everyone's back.
#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace vorn {

// The path of the file name in folder, UTF-8 as the bank and settings stores take it.
inline std::string ProgramFile(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromLatin1(name)).toStdString();
}

}  // namespace vorn
