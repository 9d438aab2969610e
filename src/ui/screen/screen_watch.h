// Decides, look by look, when the question area is worth reading: after its pixels changed and
// then held still for a look (a new question finished drawing), and not again until they change.
#pragma once

#include <QImage>

namespace vorn {

class ScreenWatch {
public:
    enum class Step {
        Still,     // as before, nothing new to read
        Changing,  // different from the look before: whatever was read is gone
        Settled,   // changed, and now held still: read it
    };

    Step Look(const QImage& picture);

    // Forgets every look: the next picture counts as a change.
    void Reset();

private:
    QImage previous_;
    bool unread_ = false;  // changed since the area was last read
};

}  // namespace vorn
