// Loading the bank file and building its search index in one pass over the file's bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "bank/question_bank.h"
#include "search/index/bank_index.h"

namespace vorn {

// Loads the bank file at path into bank as LoadData does, and index with it: each question and
// initials field is decoded, folded and (questions) written as readings character by character,
// straight from the file's bytes. The columns are those BankIndex builds from the loaded bank.
// index is always set, to the empty bank's when loading fails; when memory runs out, the bank
// is emptied and statusText says so, as LoadData does.
//
// A file of at least twoThreadBytes is parsed on two threads, each taking about half of it;
// whatever the file holds, the outcome is the one thread's. joinedHalves, when given, is set to
// whether the second thread's half was kept, rather than read again by the first.
inline constexpr std::size_t kTwoThreadLoadBytes = std::size_t{4} << 20;
bool LoadIndexedBank(const std::string& path, QuestionBank& bank, std::unique_ptr<BankIndex>& index,
                     std::string& statusText, std::size_t twoThreadBytes = kTwoThreadLoadBytes,
                     bool* joinedHalves = nullptr);

}  // namespace vorn
