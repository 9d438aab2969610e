// Tesseract's line recogniser with its Simplified Chinese model, line by line.
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <memory>
#ifdef VORN_OPENMP
#include <omp.h>
#endif

#include "recognition/picture_preparation.h"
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
#ifdef VORN_OPENMP
        // No parallel region may start helper threads. Waiting for each other by spinning, they
        // took the shared cores from everything else and made a reading slower, not faster
        // (vorn-recognition-bench: p95 304 ms with them, 72 ms without). Nothing else in the
        // program uses OpenMP.
        omp_set_max_active_levels(0);
#endif
        if (api_.Init(nullptr, kLanguage, tesseract::OEM_LSTM_ONLY) != 0) {
            unavailable_ = kModelMissing;
            return;
        }
        api_.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    }
    ~TesseractRecogniser() override { api_.End(); }
    TesseractRecogniser(const TesseractRecogniser&) = delete;
    TesseractRecogniser& operator=(const TesseractRecogniser&) = delete;

    std::string Unavailable() const override { return unavailable_; }

    void LimitCharacters(const std::string& characters) override {
        api_.SetVariable("tessedit_char_whitelist", characters.c_str());
    }

    std::string Recognise(const QImage& prepared) override {
        if (!unavailable_.empty() || prepared.isNull()) return {};
        const QImage grey = prepared.convertToFormat(QImage::Format_Grayscale8);
        // Line by line: read as one block, a line of a two-line question was at times lost
        // whole (vorn-recognition-bench). Each line is a picture of its own: a rectangle set on
        // the whole picture read nothing for the first line.
        std::string joined;
        for (const QRect& band : TextLines(grey)) {
            const QImage line = grey.copy(band);
            api_.SetImage(line.constBits(), line.width(), line.height(), 1,
                          static_cast<int>(line.bytesPerLine()));
            // The resolution only steers size guesses; the prepared lines are of a set height.
            api_.SetSourceResolution(300);
            std::unique_ptr<char[]> text(api_.GetUTF8Text());
            if (text == nullptr || *text.get() == '\0') {
                // A line read as nothing at all is read again without the layout analysis,
                // which at times rejects a whole line of odd text.
                api_.SetPageSegMode(tesseract::PSM_RAW_LINE);
                text.reset(api_.GetUTF8Text());
                api_.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
            }
            if (text == nullptr) continue;
            // One line of the picture, one line of the reading: the matcher tells a quiz panel's
            // title, question and options apart by their lines.
            std::string read;
            for (const char* c = text.get(); *c != '\0'; ++c) {
                if (*c != '\n') read += *c;
            }
            if (read.empty()) continue;
            if (!joined.empty()) joined += '\n';
            joined += read;
        }
        api_.Clear();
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
