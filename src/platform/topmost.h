// Keeping a top-level window above all others, the game's included, or releasing it.
#pragma once

class QWindow;

namespace vorn {

// Changes the shown window in place; a window not yet created takes the setting when shown.
void SetTopmost(QWindow* window, bool topmost);

}  // namespace vorn
