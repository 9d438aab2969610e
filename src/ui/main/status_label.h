// The status label under the lists, later the selected question: plain text wrapped in lines set
// as close as the window's design had them, so two lines fit the height the layout gives it.
#pragma once

#include <QLabel>

namespace vorn {

class StatusLabel : public QLabel {
    Q_OBJECT

public:
    explicit StatusLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorn
