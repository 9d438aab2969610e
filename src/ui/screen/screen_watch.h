// Decides, look by look, when the question area is worth reading: after its pixels changed and
// then held still for a look (a new question finished drawing), and not again until they change.
// Each look keeps only a fingerprint of the picture, not the picture.
#pragma once

#include <QImage>
#include <cstdint>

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

    // How many looks in a row, the last included, found the area changing.
    int ChangingLooks() const { return changingLooks_; }

private:
    std::uint64_t previous_ = 0;
    bool seen_ = false;    // previous_ is a picture's
    bool unread_ = false;  // changed since the area was last read
    int changingLooks_ = 0;
};

// The picture's size and every pixel, hashed: equal pictures give equal fingerprints, different
// ones all but surely different ones.
std::uint64_t PictureFingerprint(const QImage& picture);

}  // namespace vorn
