#include "ui/fitted_font.h"

#include <QFontMetricsF>
#include <QLabel>

namespace vorn {
namespace {

constexpr qreal kStepPoints = 0.25;
// Smaller than this nobody reads it anyway: the text is cut instead.
constexpr qreal kSmallestPoints = 6;

}  // namespace

void FitFontToWidth(QLabel& label) {
    QFont font = label.font();
    const qreal room = label.contentsRect().width();
    while (font.pointSizeF() - kStepPoints >= kSmallestPoints &&
           QFontMetricsF(font).horizontalAdvance(label.text()) > room) {
        font.setPointSizeF(font.pointSizeF() - kStepPoints);
    }
    label.setFont(font);
}

}  // namespace vorn
