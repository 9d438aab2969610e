// Where the answer label goes: beside the marked area where the screen has room, never over the
// area or the game's lines right under it.
#include "ui/screen/answer_place.h"

#include <QTest>

namespace vorn::testing {

class AnswerPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void placesTheLabelWhereItHidesNothing_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("place");
        // A label fits on the right at left + width + 4, as 100 + 300 + 4 = 404 in the first row.
        const QRect screen(0, 0, 1000, 600);
        // The label is 120x30 throughout; the gap 4.
        QTest::newRow("room on the right")
            << QRect(100, 100, 300, 80) << screen << QRect(404, 100, 120, 30);
        // On the right it would span 994 to 1114, past 1000, so it goes left: 700 - 4 - 120 = 576.
        QTest::newRow("right edge: left")
            << QRect(700, 100, 290, 80) << screen << QRect(576, 100, 120, 30);
        // 100 + 776 + 4 = 880, and 880 + 120 ends exactly at the screen's edge, so the right still
        // fits.
        QTest::newRow("just room on the right")
            << QRect(100, 100, 776, 80) << screen << QRect(880, 100, 120, 30);
        // Here 200 + 677 + 4 = 881 would end at 1001, one past the edge, so the left is taken: 200
        // - 4 - 120 = 76.
        QTest::newRow("just too little on the right")
            << QRect(200, 100, 677, 80) << screen << QRect(76, 100, 120, 30);
        // Neither side has 124 to spare, so the label goes above: 200 - 4 - 30 = 166.
        QTest::newRow("wide area: above")
            << QRect(50, 200, 900, 80) << screen << QRect(50, 166, 120, 30);
        QTest::newRow("wide area at the top: below, past the lines under it")
            << QRect(50, 10, 900, 80) << screen << QRect(50, 138, 120, 30);
        // Below the band there is no room, so the label sits 4 under the area's foot at 540 + 4 =
        // 544.
        QTest::newRow("wide and tall: over the lines under it rather than the area")
            << QRect(50, 10, 900, 530) << screen << QRect(50, 544, 120, 30);
        // The area's foot is the screen's, so the label's top is pulled up to 600 - 30 = 570.
        QTest::newRow("at the screen's foot: beside, raised onto the screen")
            << QRect(100, 580, 300, 20) << screen << QRect(404, 570, 120, 30);
        QTest::newRow("second screen, its right edge: left")
            << QRect(1600, 100, 150, 50) << QRect(1000, 0, 800, 600) << QRect(1476, 100, 120, 30);
        QTest::newRow("the whole screen marked: a corner")
            << screen << screen << QRect(880, 0, 120, 30);
        // Only 60 is left on the right, less than the label's 120, so it takes the top right
        // corner at 1000 - 120 = 880.
        QTest::newRow("a strip too narrow on the right: over as little as can be")
            << QRect(0, 0, 940, 600) << screen << QRect(880, 0, 120, 30);
    }
    void placesTheLabelWhereItHidesNothing() {
        QFETCH(QRect, area);
        QFETCH(QRect, screen);
        QFETCH(QRect, place);
        QCOMPARE(AnswerPlace(area, QSize(120, 30), screen), place);
    }

    // Wherever the area lies, a label that fits beside it never covers it nor the band under it.
    void neverCoversTheAreaNorTheLinesUnderIt() {
        const QRect screen(0, 0, 1000, 600);
        for (const int width : {40, 300, 900}) {
            for (int left = 0; left < 1000; left += 37) {
                for (int top = 0; top < 600; top += 29) {
                    const QRect area(left, top, std::min(width, 1000 - left),
                                     std::min(90, 600 - top));
                    const QRect place = AnswerPlace(area, QSize(120, 30), screen);
                    // QRect::bottom is inclusive, so the band starts one row below the area.
                    const QRect under(area.left(), area.bottom() + 1, area.width(),
                                      kLinesUnderArea);
                    const QString where =
                        QStringLiteral("%1 wide at %2,%3").arg(width).arg(left).arg(top);
                    QVERIFY2(screen.contains(place), qPrintable(where));
                    QVERIFY2(!place.intersects(area) && !place.intersects(under),
                             qPrintable(where));
                }
            }
        }
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::AnswerPlaceTest)
#include "answer_place_test.moc"
