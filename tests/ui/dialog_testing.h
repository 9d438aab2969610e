// Helpers for the dialog tests: opening a dialog from the main window's menu as the player does,
// and reading back what a control shows and where it stands.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QStringList>

#include "form1_harness.h"
#include "ui/twips.h"

namespace vorn::testing {

// Triggers the menu item and returns the dialog of that object name it shows, if any.
inline QDialog* OpenFromMenu(Form1Harness& harness, const char* action, const char* dialog) {
    harness.Find<QAction>(action)->trigger();
    return harness.Find<QDialog>(dialog);
}

// Carries out the deletions a closed dialog has asked for.
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The caption a control shows: a label's or button's text, a frame's title, a list's items.
inline QString Caption(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
    if (auto* list = qobject_cast<const QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items.join(',');
    }
    return {};
}

inline QRect TwipsToPixelRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace vorn::testing
