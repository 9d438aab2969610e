/*
 * Lets the player mark a rectangle on a frozen, dimmed picture of the whole desktop. Left-button
 * press, move and release track from_ and to_, and paintEvent redraws the dragged part undimmed
 * with a red frame. A large enough release emits Chosen in desktop pixels and closes; Esc emits
 * Cancelled and closes. Because of WA_DeleteOnClose, closing also deletes the window.
 */
#include "ui/screen/area_overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "ui/chinese_fonts.h"

namespace vorn {
namespace {

constexpr char kHint[] = "拖动鼠标框出游戏显示题目的区域，按 Esc 取消";

}  // namespace

AreaOverlay::AreaOverlay(const QImage& desktopPicture, const QRect& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(desktopPicture),
      desktop_(desktop) {
    setObjectName(QStringLiteral("areaOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setGeometry(desktop);
}

QRect AreaOverlay::Dragged() const {
    // Normalises the two corners so a drag up or left works too: from (40,30) to (10,50) gives x
    // 10, y 30, 30 wide and 20 high.
    return {QPoint(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y())),
            QSize(std::abs(to_.x() - from_.x()), std::abs(to_.y() - from_.y()))};
}

void AreaOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    const QRect area = Dragged();
    if (dragging_ && !area.isEmpty()) {
        // The same rectangle of the undimmed picture is drawn over the dim layer, so the dragged
        // part shows clear.
        painter.drawImage(area, picture_, area);
        painter.setPen(QPen(QColor(255, 60, 60), 2));
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    painter.setFont(HeiTiFont(14));
    const QRect hint = painter.fontMetrics().boundingRect(QString::fromUtf8(kHint));
    const QRect box(rect().center().x() - hint.width() / 2 - 12, 24, hint.width() + 24,
                    hint.height() + 16);
    painter.fillRect(box, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(kHint));
}

void AreaOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    from_ = to_ = event->position().toPoint();
    dragging_ = true;
    update();
}

void AreaOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    to_ = event->position().toPoint();
    update();
}

void AreaOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    to_ = event->position().toPoint();
    // Clipped to the overlay; a drag smaller than kSmallestSide either way leaves the overlay open
    // for another try.
    const QRect area = Dragged() & rect();
    if (area.width() < kSmallestSide || area.height() < kSmallestSide) {
        update();
        return;
    }
    // Overlay pixels become desktop pixels: with the desktop starting at (-1920, 0), a point at
    // (100, 50) becomes (-1820, 50).
    emit Chosen(area.translated(desktop_.topLeft()));
    close();
}

void AreaOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit Cancelled();
    close();
}

}  // namespace vorn
