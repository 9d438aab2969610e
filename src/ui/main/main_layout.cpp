#include "ui/main/main_layout.h"

#include <algorithm>

namespace vorn {
namespace {

// The places and sizes the window was designed with; the layout moves some of them.
MainLayout DesignLayout() {
    MainLayout layout;
    layout.Text1 = {0, 40, 4935, 270};
    layout.Command3 = {4920, 20, 1300, 330};
    layout.Command1 = {6240, 20, 1215, 330};
    layout.List1 = {0, 360, 3615, 1620};
    layout.List2 = {3600, 360, 2520, 1620};
    layout.Frame1 = {6120, 360, 1335, 1650};
    layout.Label3 = {0, 1920, 7455, 480};
    layout.Label1 = {45, 1965, 6045, 390};
    layout.Label4 = {4200, 2160, 3135, 225};
    layout.Label9 = {120, 2445, 1215, 255};
    layout.Label2 = {1440, 2445, 735, 255};
    layout.Label5 = {2280, 2445, 735, 255};
    layout.Label6 = {3240, 2445, 735, 255};
    layout.Label7 = {4200, 2445, 735, 255};
    layout.Label8 = {5160, 2445, 735, 255};
    return layout;
}

// The share of the width left of the option frame, rounded to whole twips. The width is never
// below 7000 here and tenths*width/10 never ends in exactly a half, so rounding is unambiguous.
int Share(int width, int tenths) { return (width * tenths * 2 + 10) / 20; }

}  // namespace

MainLayout Layout(TwipSize outer, bool compact, int answerLeft) {
    MainLayout layout = DesignLayout();
    const int minimumHeight = compact ? kCompactMinimumHeight : kFullMinimumHeight;
    const int w = std::max(outer.width, kMinimumWidth);
    const int h = std::max(outer.height, minimumHeight);
    layout.outer = {w, h};

    const int listsWidth = w - 1500;
    const int listsHeight = compact ? h - 1120 : h - 1900;
    layout.List1.width = Share(listsWidth, 6);
    layout.List1.height = listsHeight;
    layout.List2.width = Share(listsWidth, 4);
    layout.List2.height = listsHeight;
    if (answerLeft != 0) {
        layout.List2.left = 0;
        layout.List1.left = Share(listsWidth, 4) + 20;
    } else {
        layout.List1.left = 0;
        layout.List2.left = Share(listsWidth, 6) + 20;
    }
    layout.Frame1.left = w - 1480;
    layout.Text1.width = w - 2650;
    layout.Command3.left = w - 2650;
    layout.Command1.left = w - 1350;

    if (!compact) {
        layout.Label1.top = h - 1525;
        layout.Label4.top = h - 1330;
        layout.Label3.top = h - 1575;
        layout.Label1.width = w - 300;
        layout.Label3.width = w - 160;
        layout.Label4.width = w - 4000;
    }
    const int linkTop = compact ? h - 720 : h - 1055;
    for (TwipRect* link : {&layout.Label9, &layout.Label2, &layout.Label5, &layout.Label6,
                           &layout.Label7, &layout.Label8}) {
        link->top = linkTop;
    }
    return layout;
}

}  // namespace vorn
