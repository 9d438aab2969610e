// Banks and import lists of numbered records, as the programs that write a bank write them.
#pragma once

#include <string>

#include "bank/record_file.h"
#include "initials/initials.h"

namespace vorn::testing {

inline std::string BankRecord(const std::string& question, const std::string& answer) {
    return FormatRecord({FieldValue::MakeText(question), FieldValue::MakeText(answer),
                         FieldValue::MakeText(TextToInitials(question))});
}

inline std::string ListRecord(const std::string& question, const std::string& answer) {
    return FormatRecord({FieldValue::MakeText(question), FieldValue::MakeText(answer)});
}

// count bank records whose questions are prefix followed by 1, 2, ...
inline std::string NumberedBank(const std::string& prefix, int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += BankRecord(prefix + std::to_string(i), "答");
    return bytes;
}

inline std::string NumberedList(const std::string& prefix, int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += ListRecord(prefix + std::to_string(i), "答");
    return bytes;
}

}  // namespace vorn::testing
