/*
 * Paints a group box by hand. The shaded border starts half a font line down, so it crosses the
 * caption's middle, and the caption is then drawn over it on a strip filled with the background
 * colour.
 */
#include "ui/dialogs/caption_frame.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QStyle>

namespace vorn {
namespace {

// Pixels from the frame's left edge to its caption, and around the caption's text.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionPadding = 2;

}  // namespace

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // With a font 16 pixels high, the border's top edge sits at y = 8.
    const QRect border = rect().adjusted(0, metrics.height() / 2, 0, 0);
    qDrawShadeRect(&painter, border, palette(), true, 1);
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());
    // Blanks the border under the caption so the text reads cleanly; the strip extends
    // kCaptionPadding past each side of the text.
    painter.fillRect(caption, palette().color(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignCenter, palette(), isEnabled(), title(),
                          foregroundRole());
}

}  // namespace vorn
