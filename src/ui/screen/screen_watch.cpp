#include "ui/screen/screen_watch.h"

namespace vorn {

ScreenWatch::Step ScreenWatch::Look(const QImage& picture) {
    if (previous_.isNull() || picture != previous_) {
        previous_ = picture;
        unread_ = true;
        return Step::Changing;
    }
    if (!unread_) return Step::Still;
    unread_ = false;
    return Step::Settled;
}

void ScreenWatch::Reset() {
    previous_ = QImage();
    unread_ = false;
}

}  // namespace vorn
