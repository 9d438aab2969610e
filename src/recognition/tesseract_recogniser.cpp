// Tesseract's line recogniser with its Simplified Chinese model, on one block of text.
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <memory>

#include "recognition/text_recogniser.h"

namespace vorn {
namespace {

constexpr char kLanguage[] = "chi_sim";
constexpr char kModelMissing[] =
    "找不到文字识别的简体中文模型（chi_sim），屏幕识别无法使用。"
    "请安装 tesseract-ocr-chi-sim 软件包。";

class TesseractRecogniser final : public TextRecogniser {
public:
    TesseractRecogniser() {
        if (api_.Init(nullptr, kLanguage, tesseract::OEM_LSTM_ONLY) != 0) {
            unavailable_ = kModelMissing;
            return;
        }
        api_.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    }
    ~TesseractRecogniser() override { api_.End(); }
    TesseractRecogniser(const TesseractRecogniser&) = delete;
    TesseractRecogniser& operator=(const TesseractRecogniser&) = delete;

    std::string Unavailable() const override { return unavailable_; }

    std::string Recognise(const QImage& prepared) override {
        if (!unavailable_.empty() || prepared.isNull()) return {};
        const QImage grey = prepared.convertToFormat(QImage::Format_Grayscale8);
        api_.SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                      static_cast<int>(grey.bytesPerLine()));
        // The resolution only steers size guesses; the prepared lines are of a set height.
        api_.SetSourceResolution(300);
        const std::unique_ptr<char[]> text(api_.GetUTF8Text());
        api_.Clear();
        if (text == nullptr) return {};
        std::string joined;
        for (const char* c = text.get(); *c != '\0'; ++c) {
            if (*c != '\n') joined += *c;
        }
        return joined;
    }

private:
    tesseract::TessBaseAPI api_;
    std::string unavailable_;
};

}  // namespace

std::unique_ptr<TextRecogniser> CreateTextRecogniser() {
    return std::make_unique<TesseractRecogniser>();
}

}  // namespace vorn
