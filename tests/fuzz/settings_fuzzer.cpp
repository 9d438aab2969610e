// The settings reader over any vorn.ini: every value it gives is one the settings dialog offers,
// reading leaves the file alone, and what it gives saves and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/settings_store.h"
#include "fuzz_support.h"

namespace vorn::fuzz {
namespace {

// Inclusive at both ends, so Within(5, 2, 5) holds and Within(6, 2, 5) does not.
bool Within(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// The ranges each setting may take; the last two are flags, so only 0 and 1 pass.
bool Offered(const Settings& s) {
    return Within(s.KeywordMinLen, 2, 5) && Within(s.PinyinMinLen, 4, 10) &&
           Within(s.QuestionFontSize, 8, 16) && Within(s.AnswerFontSize, 8, 16) &&
           Within(s.EnterClears, 0, 1) && Within(s.AnswerLeft, 0, 1);
}

// The six values joined by commas in a fixed order; the check after saving expects the file to
// hold exactly this line plus CRLF, so this order is the saved file's order.
std::string Describe(const Settings& s) {
    return std::to_string(s.KeywordMinLen) + "," + std::to_string(s.PinyinMinLen) + "," +
           std::to_string(s.QuestionFontSize) + "," + std::to_string(s.AnswerFontSize) + "," +
           std::to_string(s.EnterClears) + "," + std::to_string(s.AnswerLeft);
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::fuzz;
    // A view over the fuzzer's bytes with no copy; they may be any bytes at all, NULs included.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = Scratch().Write("vorn.ini", bytes);
    const vorn::Settings loaded = vorn::LoadSettings(path);
    Check(Offered(loaded), "loaded settings are values the dialog offers", Describe(loaded));
    // The file is read back after loading and compared byte for byte with the input.
    Check(Scratch().Read("vorn.ini") == bytes, "loading leaves vorn.ini as it was");

    Check(vorn::SaveSettings(loaded, path), "settings save over a readable file");
    Check(Scratch().Read("vorn.ini") == Describe(loaded) + "\r\n", "saved as one plain record",
          Scratch().Read("vorn.ini"));
    Check(vorn::LoadSettings(path) == loaded, "saved settings load back unchanged",
          Describe(loaded));
    return 0;
}
