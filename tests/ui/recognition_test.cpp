// Reading text off pictures: how a picture is prepared, the worker thread, and the recogniser on
// a rendered question, found in a bank by the matcher.
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

#include "recognition/best_reading.h"
#include "recognition/picture_preparation.h"
#include "recognition/recognition_worker.h"
#include "search/index/bank_index.h"
#include "search/queries/read_text_matcher.h"

namespace vorn {
namespace {

QImage Rendered(const QString& text, int pixelSize, QColor ink, QColor ground) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    QImage picture(metrics.horizontalAdvance(text) + 20, metrics.height() + 10,
                   QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(10, 5 + metrics.ascent(), text);
    return picture;
}

// Text drawn at a set place on a picture of a set size, over whatever ground was painted.
constexpr int kWidth = 260;
constexpr int kHeight = 48;
constexpr int kTextSize = 18;

QFont TestFont() {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(kTextSize);
    return font;
}

QPainterPath TextPath(const QString& text) {
    QPainterPath path;
    path.addText(QPointF(20, 12 + QFontMetrics(TestFont()).ascent()), TestFont(), text);
    return path;
}

// Grounds games draw text on, each with the text drawn on it.
QImage BusySceneWithOutlinedText(const QString& text) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        // Stripes and blocks of many colours, as a scene behind a line of text.
        painter.fillRect(i * kWidth / 12, 0, kWidth / 12, kHeight,
                         QColor((i * 97) % 256, (i * 53 + 80) % 256, (i * 151 + 30) % 256));
        painter.fillRect(i * kWidth / 12 + 5, (i * 7) % kHeight, 9, 15,
                         QColor((i * 31 + 140) % 256, (i * 67) % 256, (i * 11 + 200) % 256));
    }
    const QPainterPath path = TextPath(text);
    painter.fillPath(path.translated(2, 2), QColor(0, 0, 0, 150));
    painter.strokePath(path,
                       QPen(QColor(20, 15, 10), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, QColor(255, 225, 90));
    return picture;
}

QImage FramedText(const QString& text) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(30, 30, 45));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(TextPath(text), QColor(240, 240, 240));
    painter.setPen(QPen(QColor(200, 170, 90), 2));
    painter.drawRect(QRect(4, 4, kWidth - 9, kHeight - 9));
    return picture;
}

// Light text on a dark panel, its first two characters red.
QImage TextWithRedWord(const QString& text) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(20, 20, 30));
    QPainter painter(&picture);
    // A strip of bright scene above the panel, inside the area.
    painter.fillRect(0, 0, kWidth, 8, QColor(250, 250, 230));
    painter.setRenderHint(QPainter::Antialiasing);
    // All but the first two characters white; those red.
    painter.fillPath(TextPath(text), QColor(240, 240, 240));
    painter.setClipRect(0, 0, 20 + 2 * kTextSize, kHeight);
    painter.fillPath(TextPath(text), QColor(220, 30, 30));
    return picture;
}

QImage StainedPaperText(const QString& text) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(236, 228, 208));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const QPointF centre : {QPointF(60, 40), QPointF(170, 8), QPointF(235, 30)}) {
        QRadialGradient stain(centre, 16);
        stain.setColorAt(0, QColor(110, 80, 40, 200));
        stain.setColorAt(0.6, QColor(110, 80, 40, 170));
        stain.setColorAt(1, QColor(110, 80, 40, 0));
        painter.setBrush(stain);
        painter.drawEllipse(centre, 16, 12);
    }
    painter.fillPath(TextPath(text), QColor(30, 25, 20));
    return picture;
}

// The same text, black on white: what any of them should come to when prepared. Outlined, the
// fill is what is left inside the outline.
QImage PlainText(const QString& text, bool outlined = false) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (outlined) {
        painter.strokePath(TextPath(text),
                           QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.fillPath(TextPath(text), Qt::black);
    return picture;
}

// Pixels where two prepared pictures differ, for each ink pixel of the second; 1 when their
// sizes differ (they were enlarged differently, so found lines of different heights).
double Disagreement(const QImage& prepared, const QImage& reference) {
    if (prepared.size() != reference.size()) return 1.0;
    int differ = 0;
    int ink = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const bool a = qGray(prepared.pixel(x, y)) < 128;
            const bool b = qGray(reference.pixel(x, y)) < 128;
            differ += a != b;
            ink += b;
        }
    }
    return static_cast<double>(differ) / std::max(1, ink);
}

// Reports which thread it read on, and reads every picture as the same text.
class ThreadNotingRecogniser : public TextRecogniser {
public:
    explicit ThreadNotingRecogniser(std::atomic<QThread*>& readOn) : readOn_(readOn) {}
    std::string Unavailable() const override { return {}; }
    std::string Recognise(const QImage& prepared) override {
        readOn_ = QThread::currentThread();
        return prepared.isNull() ? "" : "读到的字";
    }

private:
    std::atomic<QThread*>& readOn_;
};

// Reads the n-th picture it is given as "第n次".
class CountingRecogniser : public TextRecogniser {
public:
    std::string Unavailable() const override { return {}; }
    std::string Recognise(const QImage& prepared) override {
        return prepared.isNull() ? "" : "第" + std::to_string(++read_) + "次";
    }

private:
    int read_ = 0;
};

class MissingModel : public TextRecogniser {
public:
    std::string Unavailable() const override { return "没有模型"; }
    std::string Recognise(const QImage&) override { return "不该读"; }
};

}  // namespace

class RecognitionTest : public QObject {
    Q_OBJECT

private slots:
    void PreparedPicturesAreDarkOnLightAndTallEnough() {
        struct Case {
            QColor ink;
            QColor ground;
            int pixelSize;
        };
        const Case cases[] = {
            {Qt::black, Qt::white, 12},
            {QColor(250, 230, 120), QColor(40, 30, 60), 12},  // light on dark, coloured
            {QColor(20, 20, 90), QColor(200, 210, 190), 20},
            {Qt::white, Qt::black, 40},  // tall enough already: not enlarged
        };
        for (const Case& c : cases) {
            const QImage source =
                Rendered(QStringLiteral("中国的首都是哪里"), c.pixelSize, c.ink, c.ground);
            const QImage prepared = PrepareForRecognition(source);
            QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
            // The ground, in the corner of the picture, ends up light, the text dark.
            QVERIFY2(qGray(prepared.pixel(prepared.width() / 2, 2)) > 200,
                     qPrintable(c.ink.name()));
            QVERIFY(qGray(prepared.pixel(prepared.width() - 5, prepared.height() - 5)) > 200);
            const int line = TallestLine(prepared, SplittingGrey(prepared));
            QVERIFY2(line >= kRecognisedLineHeight * 3 / 4, qPrintable(QString::number(line)));
            QVERIFY2(line <= std::max(kRecognisedLineHeight * 5 / 4, c.pixelSize + 2),
                     qPrintable(QString::number(line)));
        }
    }

    void APlainPictureIsLeftItsSize() {
        QImage plain(50, 20, QImage::Format_RGB32);
        plain.fill(Qt::gray);
        const QImage prepared = PrepareForRecognition(plain);
        QCOMPARE(prepared.height(), 20 + 24);
        QVERIFY(PrepareForRecognition(QImage()).isNull());
    }

    // Each ground game text is drawn on comes, prepared one of the ways, to the same dark
    // strokes on white as the plain text: outlines and shadows on a busy scene, a frame, a red
    // word among white ones, dark stains on paper.
    void TextOnGamesGroundsComesOutAsPlainText() {
        const QString text = QStringLiteral("长城的起点是哪里");
        struct Case {
            const char* name;
            QImage picture;
            InkFinding way;
            bool outlined;
        };
        const Case cases[] = {
            {"outlined on a busy scene", BusySceneWithOutlinedText(text), InkFinding::TextColour,
             true},
            {"frame", FramedText(text), InkFinding::DistanceFromGround, false},
            {"red word", TextWithRedWord(text), InkFinding::DistanceFromGround, false},
            {"stains", StainedPaperText(text), InkFinding::DistanceFromGround, false},
        };
        for (const Case& c : cases) {
            const QImage reference = PrepareForRecognition(PlainText(text, c.outlined));
            const PreparedPicture prepared = PrepareForRecognition(c.picture, c.way);
            if (prepared.picture.size() != reference.size()) {
                qWarning() << c.name << prepared.picture.size() << reference.size();
            }
            QCOMPARE(prepared.fault, PreparationFault::None);
            const double disagreement = Disagreement(prepared.picture, reference);
            QVERIFY2(disagreement < 0.25,
                     qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(disagreement)));
        }
    }

    // A frame round two lines in a narrow area: its sides run down past both, and give every
    // row between them as much ink as a row of text; the lines are still measured and the frame
    // taken out, every way that finds ink by the ground.
    void AFrameRoundTwoLinesIsTakenOut() {
        const QStringList lines = {QStringLiteral("长城的起点"), QStringLiteral("终点在哪里")};
        const QSize size(150, 2 * kHeight);
        const auto draw = [&](bool framed) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(framed ? QColor(30, 30, 45) : QColor(Qt::white));
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            for (int i = 0; i < lines.size(); ++i) {
                painter.fillPath(TextPath(lines[i]).translated(0, i * kHeight * 3 / 4),
                                 framed ? QColor(240, 240, 240) : QColor(Qt::black));
            }
            if (framed) {
                painter.setPen(QPen(QColor(200, 170, 90), 2));
                painter.drawRect(QRect(QPoint(4, 4), size - QSize(9, 9)));
            }
            return picture;
        };
        const QImage reference = PrepareForRecognition(draw(false));
        for (const InkFinding way : {InkFinding::DistanceFromGround, InkFinding::OneSplit}) {
            const PreparedPicture prepared = PrepareForRecognition(draw(true), way);
            QCOMPARE(prepared.fault, PreparationFault::None);
            const double disagreement = Disagreement(prepared.picture, reference);
            QVERIFY2(disagreement < 0.25, qPrintable(QString::number(disagreement)));
        }
    }

    // The first way, the one read first, already takes out a frame and keeps a red word.
    void TheFirstWayTakesOutFramesAndKeepsColouredWords() {
        const QString text = QStringLiteral("长城的起点是哪里");
        const QImage reference = PrepareForRecognition(PlainText(text));
        for (const QImage& picture : {FramedText(text), TextWithRedWord(text)}) {
            QVERIFY(Disagreement(PrepareForRecognition(picture), reference) < 0.25);
        }
    }

    // A picture past the limit is refused; one within it is enlarged no further than the
    // limit allows, however thin its lines.
    void PicturesAreNeverPreparedPastTheLimit() {
        QImage huge(4097, 4097, QImage::Format_Grayscale8);
        huge.fill(255);
        for (const InkFinding way : kInkFindings) {
            const PreparedPicture prepared = PrepareForRecognition(huge, way);
            QCOMPARE(prepared.fault, PreparationFault::TooLarge);
            QVERIFY(prepared.picture.isNull());
        }
        QVERIFY(PrepareForRecognition(huge).isNull());
        // Lines one pixel tall would be enlarged four times.
        QImage striped(2000, 2000, QImage::Format_Grayscale8);
        for (int y = 0; y < striped.height(); ++y) {
            std::fill_n(striped.scanLine(y), striped.width(), y % 3 == 0 ? 0 : 255);
            for (int x = 0; x < striped.width(); x += 7) striped.scanLine(y)[x] = 255;
        }
        const PreparedPicture prepared =
            PrepareForRecognition(striped, InkFinding::DistanceFromGround);
        QCOMPARE(prepared.fault, PreparationFault::None);
        const qint64 pixels = qint64(prepared.picture.width()) * prepared.picture.height();
        QVERIFY2(pixels <= kMostPicturePixels + 4 * 12 * (4096 + 12),
                 qPrintable(QString::number(pixels)));
        QVERIFY(prepared.picture.width() > striped.width());
    }

    // Each preparation is read until one is judged clear, or the picture is no longer wanted;
    // otherwise the best judged wins.
    void TheBestJudgedPreparationIsKept() {
        const QImage picture =
            Rendered(QStringLiteral("中国的首都是哪里"), 16, Qt::black, Qt::white);
        const ReadingJudge judge = [](const std::string& text) {
            return text == "第1次" ? 0.3 : text == "第2次" ? 0.7 : 0.5;
        };
        struct Case {
            double clear;
            int wantedFor;  // ways read before the picture is overtaken; 0: never overtaken
            const char* text;
            int read;
        };
        const Case cases[] = {{0.9, 0, "第2次", 3},
                              {0.6, 0, "第2次", 2},
                              {0.2, 0, "第1次", 1},
                              {0.9, 1, "第1次", 1},
                              {0.9, 2, "第2次", 2}};
        for (const Case& c : cases) {
            CountingRecogniser recogniser;
            int asked = 0;
            const StillWanted stillWanted = [&] {
                return c.wantedFor == 0 || ++asked < c.wantedFor;
            };
            const BestReading best =
                ReadBestPreparation(recogniser, picture, judge, c.clear, stillWanted);
            QCOMPARE(best.text, std::string(c.text));
            QCOMPARE(best.preparationsRead, c.read);
            QCOMPARE(best.fault, PreparationFault::None);
        }
        CountingRecogniser unjudged;
        const BestReading first = ReadBestPreparation(unjudged, picture, {}, 0.9);
        QCOMPARE(first.text, std::string("第1次"));
        QCOMPARE(first.preparationsRead, 1);
    }

    void TheWorkerSaysWhenAnAreaIsTooLargeToRead() {
        RecognitionWorker worker([] { return std::make_unique<CountingRecogniser>(); });
        QSignalSpy spy(&worker, &RecognitionWorker::Recognised);
        QImage huge(5000, 5000, QImage::Format_Grayscale8);
        huge.fill(200);
        worker.Recognise(huge, 3);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(1).toString().isEmpty());
        QVERIFY2(spy.at(0).at(2).toString().contains(QStringLiteral("太大")),
                 qPrintable(spy.at(0).at(2).toString()));
    }

    void TheWorkerReadsOnItsOwnThread() {
        std::atomic<QThread*> readOn{nullptr};
        int made = 0;
        RecognitionWorker worker([&] {
            ++made;
            return std::make_unique<ThreadNotingRecogniser>(readOn);
        });
        QSignalSpy spy(&worker, &RecognitionWorker::Recognised);
        worker.Recognise(Rendered(QStringLiteral("字"), 20, Qt::black, Qt::white), 7);
        worker.Recognise(Rendered(QStringLiteral("字"), 20, Qt::black, Qt::white), 8);
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toULongLong(), 7ull);
        QCOMPARE(spy.at(1).at(0).toULongLong(), 8ull);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("读到的字"));
        QVERIFY(spy.at(0).at(2).toString().isEmpty());
        QVERIFY(readOn.load() != nullptr);
        QVERIFY(readOn.load() != QThread::currentThread());
        QCOMPARE(made, 1);  // loaded once
    }

    void AMissingModelIsReportedNotRead() {
        RecognitionWorker worker([] { return std::make_unique<MissingModel>(); });
        QSignalSpy spy(&worker, &RecognitionWorker::Recognised);
        worker.Recognise(Rendered(QStringLiteral("字"), 20, Qt::black, Qt::white), 1);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(1).toString().isEmpty());
        QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("没有模型"));
    }

    void TheRecogniserReadsARenderedQuestion() {
        const std::unique_ptr<TextRecogniser> recogniser = CreateTextRecogniser();
        if (!recogniser->Unavailable().empty()) {
            QSKIP("built without the recognition library or its model");
        }
        QuestionBank bank;
        bank.AppendRow("举头望明月的下一句是？", "低头思故乡", "");
        bank.AppendRow("举头望明月的上一句是？", "疑是地上霜", "");
        bank.AppendRow("中国的首都是哪里？", "北京", "");
        std::string status;
        const auto index = BuildBankIndex(bank, status);
        const ReadTextMatcher matcher(bank, index->Questions());
        struct Case {
            const char* question;
            RowNumber row;
            QColor ink;
            QColor ground;
        };
        const Case cases[] = {
            {"举头望明月的上一句是？", 2, QColor(255, 240, 160), QColor(30, 40, 70)},
            {"举头望明月的下一句是？", 1, Qt::black, QColor(230, 225, 210)},
            {"中国的首都是哪里？", 3, Qt::white, QColor(90, 20, 20)},
        };
        for (const Case& c : cases) {
            const QImage picture = Rendered(QString::fromUtf8(c.question), 16, c.ink, c.ground);
            const std::string read = recogniser->Recognise(PrepareForRecognition(picture));
            const ReadTextResult result = matcher.Match(read);
            QVERIFY2(result.certain, read.c_str());
            QCOMPARE(result.matches.front().row, c.row);
        }
    }
};

}  // namespace vorn

QTEST_MAIN(vorn::RecognitionTest)
#include "recognition_test.moc"
