#include "ui/screen/answer_float.h"

#include "ui/chinese_fonts.h"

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
    adjustSize();
    QPoint place(area.left(), area.bottom() + 1 + kGap);
    if (place.y() + height() > desktop.bottom() + 1) place.setY(area.top() - kGap - height());
    place.setX(std::min(place.x(), desktop.right() + 1 - width()));
    move(place);
    show();
}

}  // namespace vorn
