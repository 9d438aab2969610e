#include "recognition/best_reading.h"

namespace vorn {

BestReading ReadBestPreparation(TextRecogniser& recogniser, const QImage& picture,
                                const ReadingJudge& judge, double clear,
                                const StillWanted& stillWanted) {
    BestReading best;
    bool read = false;
    for (const InkFinding how : kInkFindings) {
        if (read && stillWanted && !stillWanted()) break;
        const PreparedPicture prepared = PrepareForRecognition(picture, how);
        if (prepared.fault == PreparationFault::NoInk) continue;
        if (prepared.fault != PreparationFault::None) {
            // Too large or out of memory one way is so every way.
            return {std::string(), 0, best.preparationsRead, prepared.fault};
        }
        std::string text = recogniser.Recognise(prepared.picture);
        ++best.preparationsRead;
        if (!judge) return {std::move(text), 0, best.preparationsRead, PreparationFault::None};
        const double score = judge(text);
        if (!read || score > best.score) {
            best.text = std::move(text);
            best.score = score;
            read = true;
        }
        if (best.score >= clear) break;
    }
    return best;
}

}  // namespace vorn
