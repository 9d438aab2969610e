// The full comparison of a needle at a candidate position, shared by the scans and the marking
// passes.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace vorn {

// Typed queries are short: a plain loop beats a call to memcmp for them.
__attribute__((always_inline)) inline bool MatchesAt(std::string_view needle, const char* at) {
    if (needle.size() > 16) return std::memcmp(at, needle.data(), needle.size()) == 0;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (at[i] != needle[i]) return false;
    }
    return true;
}

}  // namespace vorn
