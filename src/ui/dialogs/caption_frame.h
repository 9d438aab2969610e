// A frame whose etched border runs through the middle of its caption, as the dialogs were
// designed: their first controls sit 300 twips below a frame's top, where the platform style
// would draw the border below the caption, right through them.
#pragma once

#include <QGroupBox>

namespace vorn {

class CaptionFrame : public QGroupBox {
    Q_OBJECT

public:
    CaptionFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorn
