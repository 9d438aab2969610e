// Qt's own record of a window kept on top, which every system's topmost windows keep in step.
#pragma once

class QWindow;

namespace vorn::qt {

// Sets or clears the window's stays-on-top flag in place: the window stays shown, and a window
// not yet created takes the setting when shown.
void SetStaysOnTopHint(QWindow* window, bool topmost);

}  // namespace vorn::qt
