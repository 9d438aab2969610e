// The answer beside the game: a small frameless label just below the question area, above every
// window, that lets clicks through to the game and never takes the focus.
#pragma once

#include <QLabel>
#include <QRect>

namespace vorn {

class AnswerFloat : public QLabel {
    Q_OBJECT

public:
    AnswerFloat();

    // Shows the answer just below the area, or just above it when the desktop ends below.
    void ShowBeside(const QRect& area, const QRect& desktop, const QString& answer);

    // The gap between the area and the label, in pixels.
    static constexpr int kGap = 4;
};

}  // namespace vorn
