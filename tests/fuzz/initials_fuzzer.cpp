// TextToInitials over any bytes: only ASCII letters and digits come out, at most one per
// character, and the initials of a text are the initials of its characters one by one.
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "initials/initials.h"

namespace {

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string initials = vorn::TextToInitials(text);

    for (const char c : initials) {
        Check(IsAsciiLetterOrDigit(c), "initials are ASCII letters and digits only", initials);
    }
    // Character by character, an ill-formed sequence counting as one character without initial.
    std::string oneByOne;
    std::size_t characters = 0;
    const auto length = static_cast<std::int32_t>(size);
    for (std::int32_t i = 0; i < length; ++characters) {
        UChar32 c;
        U8_NEXT(data, i, length, c);
        if (c >= 0) oneByOne += vorn::CharToInitial(static_cast<char32_t>(c));
    }
    Check(initials.size() <= characters, "at most one initial per character", initials);
    Check(initials == oneByOne, "a text's initials are those of its characters in order",
          initials + " / " + oneByOne);
    return 0;
}
