// What the fault helper does over and over while the kill test shoots it down: the question
// lists it imports, the records it appends and the settings it saves, known to both sides so
// the test can tell a whole record from a damaged one.
#pragma once

#include <string>
#include <vector>

#include "bank/settings_store.h"

namespace vorn::testing::fault {

struct Record {
    std::string question;
    std::string answer;
};

// Import list k: one short record, then sixty records of 16 KB answers (one write takes a
// while, so kills land in it), then three short ones.
inline constexpr int kListCount = 3;
const std::vector<Record>& ImportList(int k);
// The list as a file: "question","answer" per line, code page 936.
std::string ImportListFile(int k);
std::string ImportListName(int k);

// The record the helper appends at step n, and whether a question is one of those.
Record AppendedRecord(long n);
bool IsAppendedQuestion(const std::string& question);

// The settings the helper saves in turn; none is the default.
std::vector<Settings> SettingsVariants();

}  // namespace vorn::testing::fault
