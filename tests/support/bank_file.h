// A bank file written from plain rows, for tests that start a window or a command on a bank of
// their own.
#pragma once

#include <string>
#include <vector>

namespace vorn::testing {

struct BankRow {
    std::string question;
    std::string answer;
    std::string initials;
};

// Writes the rows as a bank file at path, replacing what was there.
void WriteBankFile(const std::string& path, const std::vector<BankRow>& rows);

}  // namespace vorn::testing
