// Minimal JSON output for vorn-cli: strings escaped as JSON requires, arrays of strings.
#pragma once

#include <ostream>
#include <string_view>

namespace vorn::cli {

void WriteJsonString(std::ostream& out, std::string_view utf8);

// Writes [ "a", "b", ... ] with the texts produced by textAt(i) for i in [0, count).
template <typename TextAt>
void WriteJsonStringArray(std::ostream& out, std::size_t count, TextAt textAt) {
    out << '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) out << ", ";
        WriteJsonString(out, textAt(i));
    }
    out << ']';
}

}  // namespace vorn::cli
