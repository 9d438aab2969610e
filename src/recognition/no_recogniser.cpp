// Built without a recognition library: the screen cannot be read, and the player is told why.
#include "recognition/text_recogniser.h"

namespace vorn {
namespace {

class NoRecogniser final : public TextRecogniser {
public:
    std::string Unavailable() const override {
        return "这个版本编译时没有带文字识别库（Tesseract），屏幕识别无法使用。";
    }
    std::string Recognise(const QImage&) override { return {}; }
};

}  // namespace

std::unique_ptr<TextRecogniser> CreateTextRecogniser() { return std::make_unique<NoRecogniser>(); }

}  // namespace vorn
