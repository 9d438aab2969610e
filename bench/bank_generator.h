// Deterministic synthetic question banks for the benchmarks: quiz-like Chinese questions with
// some digits and Latin letters, short answers, and the initials the program would compute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/question_bank.h"

namespace vorn::bench {

struct SyntheticRecord {
    std::string question;
    std::string answer;
    std::string initials;
};

class BankGenerator {
public:
    // Always the same seed: every machine and every run sees the same bank.
    BankGenerator();

    void Next(SyntheticRecord& record);

private:
    std::uint64_t NextRandom();
    std::size_t Below(std::size_t bound);
    bool Chance(unsigned perThousand);
    void AppendCommonChar(std::string& text);
    void AppendQuestionChar(std::string& text);

    std::uint64_t state_;
    std::vector<std::string> commonChars_;  // most frequent first
    std::vector<double> cumulativeWeights_;
};

// Fills bank with the first records records of a fresh generator.
void GenerateBank(std::size_t records, QuestionBank& bank);

}  // namespace vorn::bench
