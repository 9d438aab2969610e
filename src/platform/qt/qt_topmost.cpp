#include "platform/qt/qt_topmost_hint.h"
#include "platform/topmost.h"

namespace vorn {

// Qt does the whole job where it talks to the window manager itself.
void SetTopmost(QWindow* window, bool topmost) { qt::SetStaysOnTopHint(window, topmost); }

}  // namespace vorn
