/*
 * Draws pictures of quiz text for a recognition benchmark. DrawQuiz picks a drawing function by
 * kind. Each function splits the question into lines, sizes a blank image from those lines' font
 * metrics plus margins, paints a ground (gradient, specks, blotches, busy scene or panel), then
 * the text, and returns the image with the text a perfect reading gives. Every choice comes from
 * one Random passed by reference, so the pictures for a seed depend on the exact order of Below
 * calls; adding or moving one call changes every picture after it.
 */
#include "quiz_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace vorn::bench {
namespace {

// The ink steers DrawLine: a valid outline or shadow switches drawing from plain text to filled
// paths.
struct Ink {
    QColor fill;
    QColor outline;  // invalid for none
    QColor shadow;   // invalid for none
    QColor keyWord;  // invalid: the key word in the fill colour
};

// The family name is read as Latin-1; an unsmoothed font is used only by the 12 px bitmap kind.
QFont FontOf(const char* family, int pixelSize, bool smooth = true) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    if (!smooth) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Splits a question into one or two lines, as a panel of the question's width would.
QStringList QuestionLines(const QString& question, bool twoLines) {
    // Two lines split at half the length, the second taking any odd character: 9 characters give 4
    // and 5. Joined again, the lines give the question unchanged.
    if (!twoLines) return {question};
    const auto half = question.size() / 2;
    return {question.left(half), question.mid(half)};
}

// One line of text, the key word (if it lies in this line) in its own colour.
void DrawLine(QPainter& painter, const QFont& font, QPointF at, const QString& line,
              const QString& keyWord, const Ink& ink) {
    const QFontMetricsF metrics(font);
    struct Piece {
        QString text;
        QColor colour;
    };
    std::vector<Piece> pieces;
    // Only the first occurrence is coloured, and only when a key word is given, found in this line
    // and given a valid colour; a key word cut in two by QuestionLines is found in neither line.
    // For "中国的首都" and key "首都" the pieces are "中国的", "首都" and an empty tail.
    const auto key = keyWord.isEmpty() ? -1 : line.indexOf(keyWord);
    if (key < 0 || !ink.keyWord.isValid()) {
        pieces.push_back({line, ink.fill});
    } else {
        pieces.push_back({line.left(key), ink.fill});
        pieces.push_back({keyWord, ink.keyWord});
        pieces.push_back({line.mid(key + keyWord.size()), ink.fill});
    }
    // Pieces run left to right, each starting where the previous one's advance ended, so the
    // coloured word stays in place within the line.
    for (const Piece& piece : pieces) {
        QPainterPath path;
        path.addText(at, font, piece.text);
        // On the path route the shadow goes first, 2 px down and right, then a 2.5 px round
        // stroke, then the fill over both, which covers the inner half of the stroke.
        if (ink.shadow.isValid()) painter.fillPath(path.translated(2, 2), ink.shadow);
        if (ink.outline.isValid()) {
            painter.strokePath(path,
                               QPen(ink.outline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        if (ink.outline.isValid() || ink.shadow.isValid()) {
            painter.fillPath(path, piece.colour);
        } else {
            painter.setFont(font);
            painter.setPen(piece.colour);
            painter.drawText(at, piece.text);
        }
        at.rx() += metrics.horizontalAdvance(piece.text);
    }
}

// Lines one under the other from top, left; returns the height they took.
int DrawLines(QPainter& painter, const QFont& font, int left, int top, const QStringList& lines,
              const QString& keyWord, const Ink& ink) {
    const QFontMetrics metrics(font);
    // Lines are spaced by the font height plus a quarter of it, and line i's baseline sits one
    // ascent below its top: with height 20 the step is 25, and two lines take 50.
    const int step = metrics.height() + metrics.height() / 4;
    for (int i = 0; i < lines.size(); ++i) {
        DrawLine(painter, font, QPointF(left, top + i * step + metrics.ascent()), lines[i], keyWord,
                 ink);
    }
    return step * static_cast<int>(lines.size());
}

// Width of the longest line in pixels, 0 for no lines; callers add their margins to it.
int WidestLine(const QFont& font, const QStringList& lines) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Each channel moves by a uniform amount in −spread..spread, clamped to 0..255: with spread 10,
// Below(21) gives 0..20 and 10 is taken off. Red, green and blue draw in that order.
QColor Shade(QColor base, int spread, Random& random) {
    const auto move = [&](int v) {
        return std::clamp(v + random.Below(2 * spread + 1) - spread, 0, 255);
    };
    return QColor(move(base.red()), move(base.green()), move(base.blue()));
}

// Specks of the ground's own tone, one in every `every` pixels.
void Specks(QPainter& painter, QSize size, QColor base, int spread, int every, Random& random) {
    // One speck per every pixels of area: a 200×40 picture with every 12 gets 666 specks, each one
    // pixel in its own shade.
    for (int i = 0; i < size.width() * size.height() / every; ++i) {
        painter.setPen(Shade(base, spread, random));
        painter.drawPoint(random.Below(size.width()), random.Below(size.height()));
    }
}

// Soft round blotches of a colour, as on old paper.
void Blotches(QPainter& painter, QSize size, QColor colour, int count, int smallest, int largest,
              Random& random) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF centre(random.Below(size.width()), random.Below(size.height()));
        // The radius runs from smallest to largest inclusive. An alpha of 90..169 holds solid to
        // 60 % of the radius and fades to clear at the edge, and the height is 60..99 % of the
        // width.
        const int radius = smallest + random.Below(largest - smallest + 1);
        QRadialGradient gradient(centre, radius);
        QColor inner = colour;
        inner.setAlpha(90 + random.Below(80));
        QColor outer = colour;
        outer.setAlpha(0);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(0.6, inner);
        gradient.setColorAt(1, outer);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius * (0.6 + random.Below(40) / 100.0));
    }
}

// A busy scene: sky, ground, and many shapes of many colours.
void Scene(QPainter& painter, QRect area, Random& random) {
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0,
                   QColor(80 + random.Below(120), 120 + random.Below(100), 160 + random.Below(90)));
    sky.setColorAt(1,
                   QColor(60 + random.Below(120), 90 + random.Below(100), 40 + random.Below(60)));
    painter.fillRect(area, sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor(random.Below(256), random.Below(256), random.Below(256)));
        const QRect shape(area.left() + random.Below(area.width()) - 20,
                          area.top() + random.Below(area.height()) - 20, 10 + random.Below(80),
                          5 + random.Below(50));
        if (random.Below(2) == 0) {
            painter.drawEllipse(shape);
        } else {
            painter.drawRect(shape);
        }
    }
    for (int i = 0; i < 15; ++i) {
        painter.setPen(QPen(QColor(random.Below(256), random.Below(256), random.Below(256)),
                            1 + random.Below(3)));
        painter.drawLine(
            area.left() + random.Below(area.width()), area.top() + random.Below(area.height()),
            area.left() + random.Below(area.width()), area.top() + random.Below(area.height()));
    }
}

// An opaque black RGB32 image; every kind paints or fills over it.
QImage Blank(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// Today's plain pictures: coloured text on a textured gradient, blurred a little, as JPEG.
DrawnPicture Plain(const QuizText& quiz, Random& random) {
    // Pixel size is 12, 14, 16 or 20. Light text on a dark ground takes inks 0..2, dark text on a
    // light ground takes inks 3..5.
    const int sizes[] = {12, 14, 16, 20};
    const int pixelSize = sizes[random.Below(4)];
    const bool lightOnDark = random.Below(2) == 0;
    const QStringList lines = QuestionLines(quiz.question, random.Below(2) == 0);
    const QFont font = FontOf("Noto Sans CJK SC", pixelSize);
    const QFontMetrics metrics(font);
    // Height uses a step of font height plus a quarter of the pixel size per line. The margins are
    // pixelSize at each side and half of it above and below, matching where DrawLines starts.
    const int lineHeight = metrics.height() + pixelSize / 4;
    QImage picture = Blank(QSize(WidestLine(font, lines) + 2 * pixelSize,
                                 lineHeight * static_cast<int>(lines.size()) + pixelSize));
    const int base = lightOnDark ? 25 + random.Below(40) : 190 + random.Below(40);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0, QColor(base, base + random.Below(15), base + random.Below(25)));
    gradient.setColorAt(1, QColor(base + random.Below(25), base, base + random.Below(10)));
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), gradient);
    Specks(painter, picture.size(), QColor(base, base, base), 25, 12, random);
    const QColor inks[] = {QColor(255, 230, 120), QColor(240, 240, 240), QColor(120, 230, 255),
                           QColor(20, 20, 20),    QColor(40, 30, 110),   QColor(120, 20, 20)};
    DrawLines(painter, font, pixelSize, pixelSize / 2, lines, {},
              {inks[(lightOnDark ? 0 : 3) + random.Below(3)], {}, {}, {}});
    painter.end();
    QImage blurred = picture;
    // Each pixel but the last row and column becomes (2·self + right + below) / 4, read from the
    // unblurred picture so results never feed into one another; the last row and column stay
    // sharp.
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = picture.pixel(x + 1, y);
            const QRgb c = picture.pixel(x, y + 1);
            blurred.setPixel(x, y,
                             qRgb((2 * qRed(a) + qRed(b) + qRed(c)) / 4,
                                  (2 * qGreen(a) + qGreen(b) + qGreen(c)) / 4,
                                  (2 * qBlue(a) + qBlue(b) + qBlue(c)) / 4));
        }
    }
    // Saving as JPEG at quality 75 and loading it back gives the returned picture the compression
    // artefacts of that format.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    blurred.save(&buffer, "JPEG", 75);
    QImage loaded;
    loaded.loadFromData(jpeg, "JPEG");
    return {loaded, lines.join(QString())};
}

// Ink on paper: kai on parchment or Song on stained paper.
DrawnPicture OnPaper(const QuizText& quiz, bool kai, Random& random) {
    const QFont font =
        kai ? FontOf("AR PL UKai CN", 16 + random.Below(5))
            : FontOf(random.Below(2) == 0 ? "Noto Serif CJK SC" : "AR PL UMing CN", 14);
    // Questions over 12 characters go on two lines. Since h × 5 / 4 equals h + h / 4 in integers,
    // the height matches the step DrawLines takes, and the text fits between the margins.
    const QStringList lines = QuestionLines(quiz.question, quiz.question.size() > 12);
    const int margin = 14 + random.Below(10);
    const int height = QFontMetrics(font).height() * 5 / 4 * static_cast<int>(lines.size());
    QImage picture = Blank(QSize(WidestLine(font, lines) + 2 * margin, height + 2 * margin));
    QPainter painter(&picture);
    // Kai gets the yellower parchment with 6 larger, lighter blotches of 20..60 px; Song gets
    // paler paper with 5 darker ones of 6..22 px. Both get specks every 6 pixels.
    const QColor paper = kai ? QColor(222, 200, 150) : QColor(236, 228, 208);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0, Shade(paper, 10, random));
    gradient.setColorAt(1, Shade(paper.darker(112), 10, random));
    painter.fillRect(picture.rect(), gradient);
    Specks(painter, picture.size(), paper.darker(110), 20, 6, random);
    if (kai) {
        Blotches(painter, picture.size(), QColor(170, 130, 70), 6, 20, 60, random);
    } else {
        Blotches(painter, picture.size(), QColor(120, 85, 40), 5, 6, 22, random);
    }
    DrawLines(painter, font, margin, margin, lines, {},
              {Shade(QColor(40, 28, 20), 15, random), {}, {}, {}});
    painter.end();
    return {picture, lines.join(QString())};
}

DrawnPicture Bitmap12(const QuizText& quiz, Random& random) {
    const QFont font = FontOf("Noto Sans CJK SC", 12, false);
    const QStringList lines = QuestionLines(quiz.question, random.Below(2) == 0);
    QImage picture = Blank(QSize(WidestLine(font, lines) + 16,
                                 QFontMetrics(font).height() * 5 / 4 * lines.size() + 12));
    const bool lightOnDark = random.Below(2) == 0;
    // The fill replaces Blank's black with a shaded dark blue-grey or off-white; the margins are 8
    // px at the sides and 6 above and below.
    picture.fill(lightOnDark ? Shade(QColor(30, 35, 50), 20, random)
                             : Shade(QColor(225, 225, 215), 20, random));
    QPainter painter(&picture);
    DrawLines(painter, font, 8, 6, lines, {},
              {lightOnDark ? QColor(255, 255, 200) : QColor(10, 10, 60), {}, {}, {}});
    painter.end();
    return {picture, lines.join(QString())};
}

// Light fills shared by the scene and panel kinds, one picked at random per picture.
const QColor kLightInks[] = {QColor(255, 225, 90), QColor(250, 250, 250), QColor(150, 240, 255)};

DrawnPicture OutlinedScene(const QuizText& quiz, Random& random) {
    const QFont font = FontOf("Noto Sans CJK SC", 16 + 2 * random.Below(4));
    const QStringList lines = QuestionLines(quiz.question, random.Below(2) == 0);
    const int margin = 12 + random.Below(12);
    QImage picture = Blank(QSize(WidestLine(font, lines) + 2 * margin,
                                 QFontMetrics(font).height() * 5 / 4 * lines.size() + 2 * margin));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Scene(painter, picture.rect(), random);
    // A dark outline and a half-transparent black shadow send DrawLine down its path route.
    DrawLines(painter, font, margin, margin, lines, {},
              {kLightInks[random.Below(3)], QColor(20, 15, 10), QColor(0, 0, 0, 150), {}});
    painter.end();
    return {picture, lines.join(QString())};
}

// Light text on a see-through dark panel; a strip of the scene left bright at one edge.
DrawnPicture OnPanel(const QuizText& quiz, bool colouredKeyWord, bool framed, Random& random) {
    const QFont font = FontOf("Noto Sans CJK SC", 14 + 2 * random.Below(3));
    const QStringList lines = QuestionLines(quiz.question, random.Below(2) == 0);
    const int margin = 14 + random.Below(8);
    // The bright strip appears only for the plain panel kind: 14..29 px at the top that the panel
    // leaves uncovered, with the text moved down by the same amount.
    const bool strip = !colouredKeyWord && !framed;
    const int stripHeight = strip ? 14 + random.Below(16) : 0;
    QImage picture =
        Blank(QSize(WidestLine(font, lines) + 2 * margin,
                    QFontMetrics(font).height() * 5 / 4 * lines.size() + 2 * margin + stripHeight));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Scene(painter, picture.rect(), random);
    const QRect panel = picture.rect().adjusted(0, stripHeight, 0, 0);
    // Panel alpha of 175..224 lets the scene show through dimly; the frame is drawn 3 px inside
    // the panel.
    painter.fillRect(panel, QColor(10, 10, 20, 175 + random.Below(50)));
    if (framed) {
        painter.setPen(QPen(QColor(200, 170, 90), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(panel.adjusted(3, 3, -4, -4));
    }
    const QColor keys[] = {QColor(240, 50, 40), QColor(255, 140, 30)};
    // An invalid colour turns key-word colouring off, so only ColouredWords shows the key word
    // apart.
    DrawLines(
        painter, font, margin, margin + stripHeight, lines, quiz.keyWord,
        {kLightInks[random.Below(3)], {}, {}, colouredKeyWord ? keys[random.Below(2)] : QColor()});
    painter.end();
    return {picture, lines.join(QString())};
}

// The whole quiz panel: title with the question's number and the time left, a rule, the
// question, four options; drawn at a scale of 1, 1.25 or 1.5.
DrawnPicture WholePanel(const QuizText& quiz, double scale, Random& random) {
    const QFont title = FontOf("Noto Sans CJK SC", 14);
    const QFont body = FontOf("Noto Sans CJK SC", 14 + 2 * random.Below(2));
    // Question number 1..30 and seconds 1..20, both on one title line.
    const QString heading = QStringLiteral("第%1题    剩余时间：%2秒")
                                .arg(1 + random.Below(30))
                                .arg(1 + random.Below(20));
    // Questions over 14 characters go on two lines.
    const QStringList lines = QuestionLines(quiz.question, quiz.question.size() > 14);
    QStringList options;
    const char* marks[] = {"A. ", "B. ", "C. ", "D. "};
    // Options are labelled from marks in order, which holds four labels, so quiz.options must hold
    // at most four.
    for (int i = 0; i < quiz.options.size(); ++i) {
        options << QString::fromLatin1(marks[i]) + quiz.options[i];
    }
    const int margin = 12;
    const int width = std::max({WidestLine(body, lines), WidestLine(body, options),
                                WidestLine(title, {heading})}) +
                      2 * margin;
    const int lineStep = QFontMetrics(body).height() * 5 / 4;
    // The height allows 1.5 title heights for the title, one step per question and option line,
    // and half a step between question and options, plus the margins.
    const int height = margin + QFontMetrics(title).height() * 3 / 2 +
                       lineStep * static_cast<int>(lines.size() + options.size()) + lineStep / 2 +
                       margin;
    QImage picture =
        Blank(QSize(static_cast<int>(width * scale), static_cast<int>(height * scale)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image is made scale times larger and the painter scaled by the same factor, so the
    // layout below stays in unscaled units: at 1.5, a 300×200 layout fills a 450×300 image.
    painter.scale(scale, scale);
    const QRect area(0, 0, width, height);
    Scene(painter, area, random);
    // A dark overlay with alpha 200..239 over the whole scene.
    painter.fillRect(area, QColor(25, 20, 15, 200 + random.Below(40)));
    int top = margin;
    top +=
        DrawLines(painter, title, margin, top, {heading}, {}, {QColor(230, 190, 90), {}, {}, {}});
    // The rule sits right under the title, with a third of a step before the question starts.
    painter.setPen(QPen(QColor(150, 120, 70), 1));
    painter.drawLine(margin, top, width - margin, top);
    top += lineStep / 3;
    top += DrawLines(painter, body, margin, top, lines, {}, {QColor(245, 245, 235), {}, {}, {}});
    top += lineStep / 2;
    DrawLines(painter, body, margin, top, options, {}, {QColor(200, 230, 255), {}, {}, {}});
    painter.end();
    // Heading, question lines and options are joined with no separators; the heading keeps its own
    // spaces.
    return {picture, heading + lines.join(QString()) + options.join(QString())};
}

}  // namespace

std::uint64_t Random::Next() {
    // Adds a fixed odd constant to the state, wrapping at 2^64, then mixes the sum with two
    // xor-shift and multiply rounds; each call advances the state once.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// One label per kind; the empty string is reached only for a value outside the enum.
const char* KindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Plain:
            return "plain (today's)";
        case PictureKind::KaiParchment:
            return "kai, parchment";
        case PictureKind::SongStained:
            return "Song 14 px, stains";
        case PictureKind::Bitmap12:
            return "12 px bitmap";
        case PictureKind::OutlinedScene:
            return "outlined, busy scene";
        case PictureKind::PanelWithStrip:
            return "panel + scene strip";
        case PictureKind::ColouredWords:
            return "coloured key word";
        case PictureKind::Framed:
            return "frame inside area";
        case PictureKind::WholePanel:
            return "whole quiz panel";
        case PictureKind::HiDpi125:
            return "whole panel 125 %";
        case PictureKind::HiDpi150:
            return "whole panel 150 %";
    }
    return "";
}

// The two paper kinds share OnPaper, the three panel kinds share OnPanel with different strip,
// key-word and frame settings, and the three whole-panel kinds differ only by scale. A value
// outside the enum gives an empty picture and text.
DrawnPicture DrawQuiz(PictureKind kind, const QuizText& quiz, Random& random) {
    switch (kind) {
        case PictureKind::Plain:
            return Plain(quiz, random);
        case PictureKind::KaiParchment:
            return OnPaper(quiz, true, random);
        case PictureKind::SongStained:
            return OnPaper(quiz, false, random);
        case PictureKind::Bitmap12:
            return Bitmap12(quiz, random);
        case PictureKind::OutlinedScene:
            return OutlinedScene(quiz, random);
        case PictureKind::PanelWithStrip:
            return OnPanel(quiz, false, false, random);
        case PictureKind::ColouredWords:
            return OnPanel(quiz, true, false, random);
        case PictureKind::Framed:
            return OnPanel(quiz, false, true, random);
        case PictureKind::WholePanel:
            return WholePanel(quiz, 1.0, random);
        case PictureKind::HiDpi125:
            return WholePanel(quiz, 1.25, random);
        case PictureKind::HiDpi150:
            return WholePanel(quiz, 1.5, random);
    }
    return {};
}

}  // namespace vorn::bench
