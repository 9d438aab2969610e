// Turns a picture of game text into what the recogniser reads best: black text on white, lines
// tall enough, frames and rules taken out. Game text is often small, coloured, outlined, light
// on dark, and drawn on a busy scene or stained paper; no one way of finding its ink suits
// every picture, so a picture may be prepared several ways and each read in turn.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace vorn {

// The height of a line of text the recogniser reads best, in pixels.
inline constexpr int kRecognisedLineHeight = 40;
// The most pixels a picture to read may have, and a prepared picture after enlarging: a
// picture is enlarged less to stay within it, and a larger one is refused.
inline constexpr std::int64_t kMostPicturePixels = 4096 * 4096;

// The ways of finding the ink (see ink_maps.h), in the order they are tried.
enum class InkFinding { DistanceFromGround, TextColour, OneSplit };
inline constexpr InkFinding kInkFindings[] = {InkFinding::DistanceFromGround,
                                              InkFinding::TextColour, InkFinding::OneSplit};

enum class PreparationFault {
    None,
    TooLarge,     // the picture has more than kMostPicturePixels
    OutOfMemory,  // memory for a picture of its size could not be had
    NoInk,        // this way finds no ink in the picture (another way may)
};

struct PreparedPicture {
    // A grey picture of black and white only, text dark, with a white margin; null on a fault.
    QImage picture;
    PreparationFault fault = PreparationFault::None;
};

PreparedPicture PrepareForRecognition(const QImage& picture, InkFinding how);

// Prepared the first way; null when it cannot be.
QImage PrepareForRecognition(const QImage& picture);

// The grey level that best splits a picture into two groups (Otsu's method); the middle of the
// gap when no grey lies between them.
int SplittingGrey(const QImage& grey);

// The height of the tallest line of text, in pixels: the longest run of rows that hold ink
// (pixels darker than splitAt). 0 when no row does.
int TallestLine(const QImage& grey, int splitAt);

// The bands of rows a prepared picture's lines of text lie in, top to bottom, each with some
// of the white around it; a band much lower than the tallest belongs to its nearest neighbour
// (the strokes of a line of few characters may leave rows of white inside it).
std::vector<QRect> TextLines(const QImage& prepared);

}  // namespace vorn
