// Turns a picture of game text into what the recogniser reads best: black text on white, lines
// tall enough. Game text is often small, coloured, light on dark, and drawn on a
// textured background.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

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

// The bands of rows a prepared picture's lines of text lie in, top to bottom, each with some
// of the white around it; a band much lower than the tallest belongs to its nearest neighbour
// (the strokes of a line of few characters may leave rows of white inside it).
std::vector<QRect> TextLines(const QImage& prepared);

}  // namespace vorn
