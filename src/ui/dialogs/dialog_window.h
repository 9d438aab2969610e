// What the dialogs have in common: a window of the main window with its icon and the design's
// font, a client area given in twips, deleting itself when closed so each opening starts afresh.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include "ui/twips.h"

namespace vorn {

// A fixed client area with a close button but no minimise or maximise button.
void SetUpFixedDialog(QDialog& dialog, const QWidget& mainWindow, const char* name,
                      const QString& title, TwipSize client);

// A sizable modeless window, with the frame buttons asked for beside close; its controls stay
// at their design places whatever size the player gives it.
void SetUpSizableDialog(QWidget& dialog, const QWidget& mainWindow, const char* name,
                        const QString& title, TwipSize client, Qt::WindowFlags frameButtons);

}  // namespace vorn
