// Pictures of quiz text drawn the way Chinese online games draw it, for vorn-recognition-bench:
// fonts, grounds, outlines and panels of every kind the program meets on a player's screen.
// They are drawn here, not taken from any game.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vorn::bench {

// SplitMix64: the same pictures on every machine for the same seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

enum class PictureKind {
    Plain,           // one sans font on a textured gradient, light or dark, 12 to 20 px
    KaiParchment,    // calligraphic (kai) ink on blotched parchment
    SongStained,     // Song (Ming) 14 px ink on paper with dark stains
    Bitmap12,        // 12 px text without smoothing
    OutlinedScene,   // light text with a dark outline and a drop shadow on a busy scene
    PanelWithStrip,  // light text on a see-through dark panel, a strip of bright scene inside
    ColouredWords,   // light text on a panel, the key word in red or orange
    Framed,          // the panel's frame and a rule inside the marked area
    WholePanel,      // title with question number and time left, question, four options
    HiDpi125,        // a whole panel drawn at 125 % scaling
    HiDpi150,        // ... at 150 %
};
inline constexpr PictureKind kPictureKinds[] = {
    PictureKind::Plain,         PictureKind::KaiParchment,  PictureKind::SongStained,
    PictureKind::Bitmap12,      PictureKind::OutlinedScene, PictureKind::PanelWithStrip,
    PictureKind::ColouredWords, PictureKind::Framed,        PictureKind::WholePanel,
    PictureKind::HiDpi125,      PictureKind::HiDpi150};

const char* KindName(PictureKind kind);

struct QuizText {
    QString question;
    QString keyWord;      // part of the question drawn in another colour, if any
    QStringList options;  // four answers, for the kinds that show them
};

struct DrawnPicture {
    QImage picture;
    QString text;  // every line drawn, joined: what a perfect reading gives
};

DrawnPicture DrawQuiz(PictureKind kind, const QuizText& quiz, Random& random);

}  // namespace vorn::bench
