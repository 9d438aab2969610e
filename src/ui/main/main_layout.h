// Where the main window's controls go for a given outer window size, in twips: the full and the
// compact layout, with the answer list on the side the settings ask for. No widgets involved.
#pragma once

#include "ui/twips.h"

namespace vorn {

// The outer sizes the window springs back to when made smaller.
inline constexpr int kMinimumWidth = 8500;
inline constexpr int kFullMinimumHeight = 3600;
inline constexpr int kCompactMinimumHeight = 2550;

// Every control the layout places, relative to the window's client area. Controls the layout
// never moves keep their design places, so the whole window can be placed from this alone.
struct MainLayout {
    TwipSize outer;  // the window's outer size after springing back
    TwipRect Text1;
    TwipRect Command3;
    TwipRect Command1;
    TwipRect List1;
    TwipRect List2;
    TwipRect Frame1;
    TwipRect Label1;
    TwipRect Label3;
    TwipRect Label4;
    // The link row: Label9 (its heading), Label2, Label5, Label6, Label7, Label8.
    TwipRect Label9;
    TwipRect Label2;
    TwipRect Label5;
    TwipRect Label6;
    TwipRect Label7;
    TwipRect Label8;
};

// The layout for a window whose outer size is outer; answerLeft != 0 puts the answers first.
MainLayout Layout(TwipSize outer, bool compact, int answerLeft);

}  // namespace vorn
