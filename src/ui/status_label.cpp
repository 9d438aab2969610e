#include "ui/status_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace vorn {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The CJK fonts' own line spacing is nearly one and a half ems, which leaves room for one line
// only; lines one em and a pixel apart keep the ideographs clear of each other.
void StatusLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the frame only: the text is drawn below
    QString text = this->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    const QRectF area = contentsRect();
    const QFontMetricsF metrics(font());
    const qreal inkAbove = -metrics.tightBoundingRect(QStringLiteral("国")).top();
    const qreal step = QFontInfo(font()).pixelSize() + 1;
    qreal baseline = inkAbove;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, baseline - line.ascent()));
        baseline += step;
    }
    layout.endLayout();

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

}  // namespace vorn
