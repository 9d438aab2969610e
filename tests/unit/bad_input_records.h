// The banks and lines of bad input that more than one test reads.
#pragma once

#include <cstddef>
#include <string>

#include "platform/codepage.h"

namespace vorn::testing {

inline const std::string kOldBank = EncodeCp936("\"旧题\",\"旧答案\",\"jt\"\r\n");

// n records "qi","a" (i from 1), with three fields also "qi" as the initials.
inline std::string ManyRecords(int n, int fields) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(n) * 20);
    for (int i = 1; i <= n; ++i) {
        const std::string number = std::to_string(i);
        bytes += "\"q" + number + "\",\"a\"" + (fields == 3 ? ",\"q" + number + "\"" : "") + "\r\n";
    }
    return bytes;
}

inline std::string TenMegabyteLine() {
    return "\"" + std::string(10 << 20, 'x') + "\",\"a\",\"b\"\r\n";
}

}  // namespace vorn::testing
