// A label that looks and acts like a link: blue, underlined, a pointing hand, and a clicked
// signal. What a click opens is wired by whoever owns the label.
#pragma once

#include <QLabel>

namespace vorn {

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace vorn
