#include "ui/screen/answer_place.h"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

// from moved no further than needed to lie within [low, high - length].
int Within(int from, int length, int low, int high) {
    return std::max(low, std::min(from, high - length));
}

// Left or right of the area at x, level with its top as far as the screen allows.
QRect Beside(const QRect& area, const QSize& label, const QRect& screen, int x) {
    const int y = Within(area.top(), label.height(), screen.top(), screen.bottom() + 1);
    return {QPoint(x, y), label};
}

// Above or below the area at y, level with its left as far as the screen allows.
QRect AboveOrBelow(const QRect& area, const QSize& label, const QRect& screen, int y) {
    const int x = Within(area.left(), label.width(), screen.left(), screen.right() + 1);
    return {QPoint(x, y), label};
}

int Covered(const QRect& place, const QRect& area) {
    const QRect both = place & area;
    return both.isEmpty() ? 0 : both.width() * both.height();
}

}  // namespace

QRect AnswerPlace(const QRect& area, const QSize& label, const QRect& screen) {
    const std::array<QRect, 5> candidates = {
        Beside(area, label, screen, area.right() + 1 + kAnswerGap),
        Beside(area, label, screen, area.left() - kAnswerGap - label.width()),
        AboveOrBelow(area, label, screen, area.top() - kAnswerGap - label.height()),
        AboveOrBelow(area, label, screen, area.bottom() + 1 + kLinesUnderArea),
        // Over the lines under the area, which is still better than over the area itself.
        AboveOrBelow(area, label, screen, area.bottom() + 1 + kAnswerGap),
    };
    for (const QRect& place : candidates) {
        if (screen.contains(place) && !place.intersects(area)) return place;
    }
    // The area leaves no room anywhere: on the screen, over as little of it as can be.
    QRect best;
    int bestCovered = -1;
    for (const QRect& candidate : candidates) {
        const QRect place(
            QPoint(Within(candidate.left(), label.width(), screen.left(), screen.right() + 1),
                   Within(candidate.top(), label.height(), screen.top(), screen.bottom() + 1)),
            label);
        const int covered = Covered(place, area);
        if (bestCovered < 0 || covered < bestCovered) {
            best = place;
            bestCovered = covered;
        }
    }
    return best;
}

}  // namespace vorn
