// The small bank the tests of vorn-cli read: three records, one without an answer.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace vorn::testing {

inline const std::string kBank = EncodeCp936(
    "\"稀土矿在我国的：\",\"稀土\",\"xtkzwgd\"\r\n42,,\"x\"\r\n\"中国的首都\",\"北京\","
    "\"zgdsd\"\r\n");

}  // namespace vorn::testing
