// The answer beside the game: a small frameless label beside the question area (see
// answer_place.h), above every window, that lets clicks through to the game and never takes the
// focus.
#pragma once

#include <QLabel>
#include <QRect>

namespace vorn {

class AnswerFloat : public QLabel {
    Q_OBJECT

public:
    AnswerFloat();

    // Shows the answer beside the area, where it hides neither the area nor the lines under it.
    void ShowBeside(const QRect& area, const QRect& desktop, const QString& answer);
};

}  // namespace vorn
