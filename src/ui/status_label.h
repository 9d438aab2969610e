// The status label under the lists, later the selected question, and other labels of several
// lines: plain text wrapped in lines set as close as the windows' design had them, so the lines
// fit the height the design gives the label.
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
