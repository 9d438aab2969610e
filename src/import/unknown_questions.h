// Questions read off the screen that the bank lacks, kept in a question list beside it for a
// maintainer to answer and import: one record per question, its answer left empty.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

inline constexpr char kUnknownQuestionsFileName[] = "vorn-unknown.txt";

enum class KeepOutcome { Added, AlreadyListed, Failed };

// Appends the question to the list at path (created when missing) in the format the import
// reads, unless the list holds it already: compared as the searches fold text, punctuation and
// spaces left out. Failed when the list cannot be read or written; it is then left as it was.
KeepOutcome KeepUnknownQuestion(const std::string& path, std::string_view question);

}  // namespace vorn
