// Finding the program's own top-level windows, such as the answer label and the area overlay.
#pragma once

#include <QApplication>
#include <QLatin1String>
#include <QWidget>

namespace vorn::testing {

// The visible top-level widget of that object name, or null.
template <typename T>
T* VisibleTopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
            return qobject_cast<T*>(widget);
        }
    }
    return nullptr;
}

}  // namespace vorn::testing
