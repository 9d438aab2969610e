// Qt's own texts (the buttons of message boxes, the query box's context menu, the headers of the
// file lists) in Simplified Chinese, as every text of the program is.
#pragma once

class QCoreApplication;

namespace vorn {

// Installs Qt's Simplified Chinese translations for the application's lifetime; false when they
// are not installed, and Qt then speaks English.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace vorn
