// When the question area is worth reading: after a change, once it has held still for a look; and
// the fingerprint each look keeps in place of the picture.
#include "ui/screen/screen_watch.h"

#include <QTest>
#include <string>
#include <vector>

namespace vorn::testing {
namespace {

// A 96x24 picture of dark text-like strokes on a light ground, one per letter of its name.
QImage Picture(char name) {
    QImage picture(96, 24, QImage::Format_RGB32);
    picture.fill(QColor(230, 225, 200));
    for (int y = 6; y < 18; ++y) picture.setPixel(10 + (name - 'a') * 3, y, qRgb(20, 20, 20));
    return picture;
}

char StepLetter(ScreenWatch::Step step) {
    switch (step) {
        case ScreenWatch::Step::Still:
            return '.';
        case ScreenWatch::Step::Changing:
            return 'c';
        case ScreenWatch::Step::Settled:
            return 'S';
    }
    return '?';
}

}  // namespace

class ScreenWatchTest : public QObject {
    Q_OBJECT

private slots:
    void readsOnceAChangeHasHeldStill_data() {
        QTest::addColumn<QString>("pictures");  // one look per letter; '-' forgets every look
        QTest::addColumn<QString>("steps");     // c changing, S settled (read it), . still
        QTest::newRow("the first look") << "a"
                                        << "c";
        QTest::newRow("held still once: read") << "aa"
                                               << "cS";
        QTest::newRow("and not again") << "aaaa"
                                       << "cS..";
        QTest::newRow("a new picture") << "aaab"
                                       << "cS.c";
        QTest::newRow("still changing") << "abcdd"
                                        << "ccccS";
        QTest::newRow("back to what was read is a change too") << "aabaa"
                                                               << "cSccS";
        QTest::newRow("forgotten: the same picture is new") << "aa-a"
                                                            << "cS-c";
    }
    void readsOnceAChangeHasHeldStill() {
        QFETCH(QString, pictures);
        QFETCH(QString, steps);
        ScreenWatch watch;
        QString seen;
        for (const QChar name : pictures) {
            if (name == QLatin1Char('-')) {
                watch.Reset();
                seen += QLatin1Char('-');
                continue;
            }
            seen += QLatin1Char(StepLetter(watch.Look(Picture(name.toLatin1()))));
        }
        QCOMPARE(seen, steps);
    }

    void countsTheLooksThatFoundAChange() {
        ScreenWatch watch;
        const std::string pictures = "abcdde";
        const std::vector<int> counts = {1, 2, 3, 4, 0, 1};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            watch.Look(Picture(pictures[i]));
            QCOMPARE(watch.ChangingLooks(), counts[i]);
        }
    }

    // One pixel anywhere, the size or the last odd pixels of a line change the fingerprint.
    void everyPixelCounts() {
        for (const QSize size : {QSize(96, 24), QSize(97, 24), QSize(3, 5), QSize(600, 300)}) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor(40, 40, 60));
            const std::uint64_t plain = PictureFingerprint(picture);
            QCOMPARE(PictureFingerprint(picture.copy()), plain);
            for (const QPoint at : {QPoint(0, 0), QPoint(size.width() - 1, 0),
                                    QPoint(size.width() / 2, size.height() / 2),
                                    QPoint(size.width() - 1, size.height() - 1)}) {
                QImage changed = picture.copy();
                changed.setPixel(at, qRgb(40, 41, 60));
                QVERIFY2(PictureFingerprint(changed) != plain,
                         qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(at.x())
                                        .arg(at.y())));
            }
        }
        // The same pixels in lines of another length.
        QImage wide(8, 6, QImage::Format_RGB32);
        QImage tall(6, 8, QImage::Format_RGB32);
        wide.fill(Qt::white);
        tall.fill(Qt::white);
        QVERIFY(PictureFingerprint(wide) != PictureFingerprint(tall));
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::ScreenWatchTest)
#include "screen_watch_test.moc"
