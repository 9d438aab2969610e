// Where the ink of game text lies in a picture, as a map of the picture's size: 255 where a
// pixel is surely ink, 0 where it is surely ground, 128 on the edge between them. Games draw
// text in one or two flat colours over grounds of every kind; each map finds it another way,
// and the recogniser is given each in turn (see picture_preparation.h).
#pragma once

#include <QImage>

namespace vorn {

// Ink is what differs in colour from the ground around it. The ground is estimated in blocks
// larger than a character and smoothed, so stained paper, gradients and a panel beside a strip
// of scene each count as ground where they are, and text of any colour on them, light or dark,
// red beside white, counts as ink.
QImage InkByDistanceFromGround(const QImage& picture);

// Ink is the one flat colour that looks like text: a colour that never reaches the picture's
// edge, as a scene or a panel does, and lies in thin runs, as strokes do; of several, the
// lightest (a fill inside its outline). Finds the fill of outlined text on a busy scene.
QImage InkOfTextColour(const QImage& picture);

// Ink is what is darker than the picture's best splitting grey, or lighter when the light part
// is the smaller: one decision for the whole picture, right for plain grounds.
QImage InkByOneSplit(const QImage& picture);

}  // namespace vorn
