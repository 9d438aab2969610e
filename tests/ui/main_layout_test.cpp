// The layout of the main window as a table: outer size, mode and answer side in, every place
// the layout sets out, in twips worked out by hand.
#include "ui/main/main_layout.h"

#include <QRect>
#include <QTest>

namespace vorn {
namespace {

// One row of the table: outer size, compact mode and answer side go into Layout, and the rest is
// what it must give back. A control listed by one number only varies in that coordinate; its
// others are fixed in placesEveryControl.
struct LayoutCase {
    const char* name;
    TwipSize outer;
    bool compact;
    int answerLeft;
    // Each side below its minimum (8500 wide; 3600 high in full mode, 2550 in compact) is raised
    // to it on its own, so 8499 x 4000 becomes 8500 x 4000.
    TwipSize corrected;
    // The lists share the width less 1500, 60 to 40, with 20 between: at 8500 that is 4200 and
    // 2800, or List2 at 0 and List1 at 2820 with answers left. Their height is the outer height
    // less 1900 in full mode and less 1120 in compact.
    TwipRect List1;
    TwipRect List2;
    // Frame1 starts right of both lists: 4200 + 20 + 2800 = 7020.
    int frameLeft;   // Frame1
    // At 8500 wide the query box is 5850 wide, the web button starts where it ends, and the toggle
    // starts 1300 further on at 7150.
    int queryWidth;  // Text1
    int webLeft;     // Command3
    int toggleLeft;  // Command1
    // In full mode the text labels follow the lists' bottom (360 + 1700 = 2060, Label1 at 2075)
    // and their widths follow the outer width. In compact mode they keep their minimum-size places
    // whatever the size.
    TwipRect Label1;
    TwipRect Label3;
    TwipRect Label4;
    // Compact mode puts the link row 40 under the lists (360 + 1430 + 40 = 1830), full mode 485
    // under them (2060 + 485 = 2545).
    int linkTop;  // Label2, Label5 to Label9
};

// clang-format off
const LayoutCase kCases[] = {
    {"full at the minimum", {8500, 3600}, false, 0, {8500, 3600},
     {0, 360, 4200, 1700}, {4220, 360, 2800, 1700}, 7020, 5850, 5850, 7150,
     {45, 2075, 8200, 390}, {0, 2025, 8340, 480}, {4200, 2270, 4500, 225}, 2545},
    {"compact at the minimum", {8500, 2550}, true, 0, {8500, 2550},
     {0, 360, 4200, 1430}, {4220, 360, 2800, 1430}, 7020, 5850, 5850, 7150,
     {45, 1965, 6045, 390}, {0, 1920, 7455, 480}, {4200, 2160, 3135, 225}, 1830},
    {"full, too small, springs back", {6000, 3000}, false, 0, {8500, 3600},
     {0, 360, 4200, 1700}, {4220, 360, 2800, 1700}, 7020, 5850, 5850, 7150,
     {45, 2075, 8200, 390}, {0, 2025, 8340, 480}, {4200, 2270, 4500, 225}, 2545},
    {"full, only too narrow", {8499, 4000}, false, 0, {8500, 4000},
     {0, 360, 4200, 2100}, {4220, 360, 2800, 2100}, 7020, 5850, 5850, 7150,
     {45, 2475, 8200, 390}, {0, 2425, 8340, 480}, {4200, 2670, 4500, 225}, 2945},
    {"compact, too small, springs back", {3000, 2000}, true, 0, {8500, 2550},
     {0, 360, 4200, 1430}, {4220, 360, 2800, 1430}, 7020, 5850, 5850, 7150,
     {45, 1965, 6045, 390}, {0, 1920, 7455, 480}, {4200, 2160, 3135, 225}, 1830},
    {"compact height is not a full height", {8500, 3000}, true, 0, {8500, 3000},
     {0, 360, 4200, 1880}, {4220, 360, 2800, 1880}, 7020, 5850, 5850, 7150,
     {45, 1965, 6045, 390}, {0, 1920, 7455, 480}, {4200, 2160, 3135, 225}, 2280},
    {"full, answers left", {8500, 3600}, false, 1, {8500, 3600},
     {2820, 360, 4200, 1700}, {0, 360, 2800, 1700}, 7020, 5850, 5850, 7150,
     {45, 2075, 8200, 390}, {0, 2025, 8340, 480}, {4200, 2270, 4500, 225}, 2545},
    {"full, larger", {10000, 5000}, false, 0, {10000, 5000},
     {0, 360, 5100, 3100}, {5120, 360, 3400, 3100}, 8520, 7350, 7350, 8650,
     {45, 3475, 9700, 390}, {0, 3425, 9840, 480}, {4200, 3670, 6000, 225}, 3945},
    // 7013 x 0.6 = 4207.8 and 7013 x 0.4 = 2805.2: each share rounds to the nearest twip.
    {"full, shares rounded", {8513, 3601}, false, 0, {8513, 3601},
     {0, 360, 4208, 1701}, {4228, 360, 2805, 1701}, 7033, 5863, 5863, 7163,
     {45, 2076, 8213, 390}, {0, 2026, 8353, 480}, {4200, 2271, 4513, 225}, 2546},
    // 7501 x 0.6 = 4500.6 and 7501 x 0.4 = 3000.4.
    {"compact, answers left, shares rounded", {9001, 2600}, true, 1, {9001, 2600},
     {3020, 360, 4501, 1480}, {0, 360, 3000, 1480}, 7521, 6351, 6351, 7651,
     {45, 1965, 6045, 390}, {0, 1920, 7455, 480}, {4200, 2160, 3135, 225}, 1880},
    {"any non-zero AnswerLeft puts answers left", {8500, 3600}, false, -1, {8500, 3600},
     {2820, 360, 4200, 1700}, {0, 360, 2800, 1700}, 7020, 5850, 5850, 7150,
     {45, 2075, 8200, 390}, {0, 2025, 8340, 480}, {4200, 2270, 4500, 225}, 2545},
};
// clang-format on

QRect AsRect(const TwipRect& r) { return {r.left, r.top, r.width, r.height}; }
// As Qt types, QCOMPARE can print both values when they differ.
QSize AsSize(const TwipSize& s) { return {s.width, s.height}; }

}  // namespace

class MainLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void placesEveryControl_data() {
        QTest::addColumn<int>("index");
        // Each row carries only its index and is named after its case, so a failure names the
        // case.
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
            QTest::newRow(kCases[i].name) << i;
        }
    }

    void placesEveryControl() {
        QFETCH(int, index);
        const LayoutCase& c = kCases[index];
        const MainLayout layout = Layout(c.outer, c.compact, c.answerLeft);
        QCOMPARE(AsSize(layout.outer), AsSize(c.corrected));
        QCOMPARE(AsRect(layout.List1), AsRect(c.List1));
        QCOMPARE(AsRect(layout.List2), AsRect(c.List2));
        // Frame1, Text1, Command3 and Command1 keep the same top and size in every case; only
        // their listed coordinate moves.
        QCOMPARE(AsRect(layout.Frame1), QRect(c.frameLeft, 360, 1335, 1650));
        QCOMPARE(AsRect(layout.Text1), QRect(0, 40, c.queryWidth, 270));
        QCOMPARE(AsRect(layout.Command3), QRect(c.webLeft, 20, 1300, 330));
        QCOMPARE(AsRect(layout.Command1), QRect(c.toggleLeft, 20, 1215, 330));
        QCOMPARE(AsRect(layout.Label1), AsRect(c.Label1));
        QCOMPARE(AsRect(layout.Label3), AsRect(c.Label3));
        QCOMPARE(AsRect(layout.Label4), AsRect(c.Label4));
        // Each link label with its expected left; all share the case's linkTop and a height of
        // 255, Label9 being 1215 wide and the rest 735.
        const std::pair<const TwipRect*, int> links[] = {
            {&layout.Label9, 120},  {&layout.Label2, 1440}, {&layout.Label5, 2280},
            {&layout.Label6, 3240}, {&layout.Label7, 4200}, {&layout.Label8, 5160},
        };
        for (const auto& [link, left] : links) {
            const int width = link == &layout.Label9 ? 1215 : 735;
            QCOMPARE(AsRect(*link), QRect(left, c.linkTop, width, 255));
        }
    }

    // Laying out the corrected size again changes nothing: the window settles after one resize.
    void layoutOfItsOwnSizeIsStable() {
        for (const LayoutCase& c : kCases) {
            const MainLayout first = Layout(c.outer, c.compact, c.answerLeft);
            // Fed back its corrected size, Layout must give the same result.
            const MainLayout again = Layout(first.outer, c.compact, c.answerLeft);
            QCOMPARE(AsSize(again.outer), AsSize(first.outer));
            QCOMPARE(AsRect(again.List1), AsRect(first.List1));
            QCOMPARE(AsRect(again.Label4), AsRect(first.Label4));
        }
    }
};

}  // namespace vorn

// Layout is worked out without any widget, so no application object is made.
QTEST_APPLESS_MAIN(vorn::MainLayoutTest)
#include "main_layout_test.moc"
