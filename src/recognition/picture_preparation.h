// Turns a picture of game text into what the recogniser reads best: black text on white, lines
// tall enough. Game text is often small, coloured, light on dark, and drawn on a
// textured background.
#pragma once

#include <QImage>

namespace vorn {

// The height of a line of text the recogniser reads best, in pixels.
inline constexpr int kRecognisedLineHeight = 40;

// A grey picture of black and white only, text dark, with a white margin.
QImage PrepareForRecognition(const QImage& picture);

// The grey level that best splits a picture into two groups (Otsu's method).
int SplittingGrey(const QImage& grey);

// The height of the tallest line of text, in pixels: the longest run of rows that hold ink
// (pixels darker than splitAt). 0 when no row does.
int TallestLine(const QImage& grey, int splitAt);

}  // namespace vorn
