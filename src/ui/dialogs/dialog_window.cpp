/*
 * Gives each dialog the same window setup: name, title, the main window's icon, the design font
 * and deletion on close. The client size is given in twips and is either fixed or only initial.
 */
#include "ui/dialogs/dialog_window.h"

#include "ui/chinese_fonts.h"
#include "ui/twips.h"

namespace vorn {
namespace {

// The font every window of the design was drawn with.
constexpr qreal kDialogFontPoints = 9;

void SetUpWindow(QWidget& dialog, const QWidget& mainWindow, const char* name, const QString& title,
                 Qt::WindowFlags flags) {
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(title);
    dialog.setWindowIcon(mainWindow.windowIcon());
    // CustomizeWindowHint limits the frame to the hints named here: a title, a close button and
    // whatever the caller adds.
    dialog.setWindowFlags(flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    // A window does not inherit its parent's font.
    dialog.setFont(SongTiFont(kDialogFontPoints));
    dialog.setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace

void SetUpFixedDialog(QDialog& dialog, const QWidget& mainWindow, const char* name,
                      const QString& title, TwipSize client) {
    SetUpWindow(dialog, mainWindow, name, title, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // A fixed size stops the player from resizing the dialog.
    dialog.setFixedSize(TwipsToPixels(client.width), TwipsToPixels(client.height));
}

void SetUpSizableDialog(QWidget& dialog, const QWidget& mainWindow, const char* name,
                        const QString& title, TwipSize client, Qt::WindowFlags frameButtons) {
    SetUpWindow(dialog, mainWindow, name, title,
                Qt::Window | Qt::WindowSystemMenuHint | frameButtons);
    // resize only sets the opening size, so the player can still drag the window larger or
    // smaller.
    dialog.resize(TwipsToPixels(client.width), TwipsToPixels(client.height));
}

}  // namespace vorn
