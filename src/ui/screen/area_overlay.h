// The full-screen layer the question area is marked on: a frozen picture of the desktop, dimmed,
// with the rectangle being dragged shown clear. Esc or a click without a drag cancels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace vorn {

class AreaOverlay : public QWidget {
    Q_OBJECT

public:
    // desktop is where the picture lies on the desktop; chosen areas are given in its pixels.
    AreaOverlay(const QImage& desktopPicture, const QRect& desktop);

    // Smaller than this either way and a drag is taken for a click.
    static constexpr int kSmallestSide = 8;

signals:
    void Chosen(const QRect& area);
    void Cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The pixels between where the drag began and where it is now, that one excluded.
    QRect Dragged() const;

    QImage picture_;
    QRect desktop_;
    QPoint from_;
    QPoint to_;
    bool dragging_ = false;
};

}  // namespace vorn
