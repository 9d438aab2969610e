// Ink that is no stroke of a character: frames and rules (the border of a game's panel, the
// line under its title, drawn inside the area marked for reading) and blots (stains on paper).
// The recogniser takes them for characters, or loses the text beside them, so they are taken
// out first. No stroke of a character is longer than its line is tall, nor very thick.
#pragma once

#include <QImage>

namespace vorn {

// In a grey picture, text dark: turns to white every run of ink (pixels at most split) at least
// across pixels long in a row, or at least down pixels long in a column; 0 takes out none.
void ClearStraightRuns(QImage& grey, int split, int across, int down);

// Turns to white every part of the ink a square of side 2 * radius + 1 fits in, and a rim of
// rim pixels around it: blots, never strokes thinner than the square.
void ClearThickBlots(QImage& grey, int split, int radius, int rim);

}  // namespace vorn
