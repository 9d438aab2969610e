// Reads the text of a prepared picture (see picture_preparation.h). One recogniser is loaded
// once and used from one thread at a time.
#pragma once

#include <QImage>
#include <memory>
#include <string>

namespace vorn {

class TextRecogniser {
public:
    virtual ~TextRecogniser() = default;

    // Empty when the recogniser is ready; otherwise the plain reason why it cannot read.
    virtual std::string Unavailable() const = 0;

    // The text read, UTF-8, its lines joined; empty when nothing was read.
    virtual std::string Recognise(const QImage& prepared) = 0;

    // From now on reads only these characters (UTF-8); empty for every character.
    virtual void LimitCharacters(const std::string& characters) { static_cast<void>(characters); }
};

// The recogniser this program was built with, its Simplified Chinese model loaded.
std::unique_ptr<TextRecogniser> CreateTextRecogniser();

}  // namespace vorn
