// A one-line label whose text is wider than its box at the window's font: the font is made just
// small enough for the whole text to show, since the box keeps the size the design gave it.
#pragma once

class QLabel;

namespace vorn {

// Shrinks the label's font in quarter points until its text fits the label's width.
void FitFontToWidth(QLabel& label);

}  // namespace vorn
