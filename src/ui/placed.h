// Controls at their design places: every window is laid out in twips, and its controls are
// named as the handlers and the tests know them.
#pragma once

#include <QRect>
#include <QString>

#include "ui/twips.h"

namespace vorn {

inline QRect TwipRectToPixels(const TwipRect& rect) {
    return {TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
            TwipsToPixels(rect.height)};
}

// Names the control and puts it at its place in twips within its parent.
template <typename Control>
Control* Placed(Control* control, const char* name, const TwipRect& place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(TwipRectToPixels(place));
    return control;
}

}  // namespace vorn
