// Reading text off pictures: how a picture is prepared, the worker thread, and the recogniser on
// a rendered question, found in a bank by the matcher.
#include <QFont>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

#include "recognition/picture_preparation.h"
#include "recognition/recognition_worker.h"
#include "search/bank_index.h"
#include "search/read_text_matcher.h"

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
