// Where the answer label goes beside the marked question area: never over the area, nor over
// the game's lines right under it (on a quiz panel, the options the player is about to read).
#pragma once

#include <QRect>
#include <QSize>

namespace vorn {

// The gap between the area and the label, in pixels.
inline constexpr int kAnswerGap = 4;
// The band under the area the label keeps clear when it has to go below: about two lines of
// game text.
inline constexpr int kLinesUnderArea = 48;

// The label's place on the screen: right of the area, else left of it, each at its top; where
// neither side has room, above it, else below it past the lines under it, each at its left.
// When the screen has room for none of these, the place that covers the least of the area.
QRect AnswerPlace(const QRect& area, const QSize& label, const QRect& screen);

}  // namespace vorn
