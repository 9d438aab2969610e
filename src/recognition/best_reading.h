// Reads a picture prepared each way in turn (see picture_preparation.h) and keeps the reading
// that whoever holds the bank judges best: the recogniser alone cannot tell a right reading
// from a fluent wrong one, the questions it should find can.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "recognition/picture_preparation.h"
#include "recognition/text_recogniser.h"

namespace vorn {

// How well a reading matches what is looked for; higher is better, 0 for no match at all.
using ReadingJudge = std::function<double(const std::string& text)>;

// A reading the judge scores this high is taken without reading the picture prepared another
// way (chosen with vorn-recognition-bench on its seed 1).
inline constexpr double kClearReading = 0.85;

struct BestReading {
    std::string text;
    double score = 0;
    int preparationsRead = 0;
    // Why nothing could be read: the picture was too large, or memory ran out.
    PreparationFault fault = PreparationFault::None;
};

// Whether a picture is still worth reading: false once a newer one has taken its place.
using StillWanted = std::function<bool()>;

// Reads the picture prepared each way of kInkFindings in turn, stopping at the first reading
// the judge scores at least clear, or before the next way once the picture is no longer
// wanted; otherwise the best scored, the earliest on a tie. Without a judge, the first way's
// reading.
BestReading ReadBestPreparation(TextRecogniser& recogniser, const QImage& picture,
                                const ReadingJudge& judge, double clear,
                                const StillWanted& stillWanted = {});

}  // namespace vorn
