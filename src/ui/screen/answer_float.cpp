/*
 * Shows the answer in a dark label with yellow text, in a frameless tool window that stays on top,
 * lets input pass through and never takes the focus; ShowBeside places it with AnswerPlace.
 */
#include "ui/screen/answer_float.h"

#include "ui/chinese_fonts.h"
#include "ui/screen/answer_place.h"

namespace vorn {

AnswerFloat::AnswerFloat()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("answerFloat"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(HeiTiFont(12));
    setMargin(4);
    setStyleSheet(QStringLiteral("QLabel { background: #202020; color: #FFE060; }"));
}

void AnswerFloat::ShowBeside(const QRect& area, const QRect& desktop, const QString& answer) {
    setText(answer);
    // Sized to the new text first, because the place AnswerPlace picks depends on the label's
    // size.
    adjustSize();
    move(AnswerPlace(area, size(), desktop).topLeft());
    show();
}

}  // namespace vorn
