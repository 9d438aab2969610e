// One bank from several, in order: the first of each duplicate kept, every conflict kept and
// reported, and each kept record copied byte for byte. Initials are recomputed only when asked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "care/same_question_finder.h"
#include "platform/file_io.h"

namespace vorn {

struct MergeNote {
    enum class Kind : unsigned char {
        Dropped,    // a duplicate of `earlier`, left out
        Conflict,   // same question as `earlier`, another answer: kept
        Initials,   // initials recomputed (`stored` becomes `computed`)
        Completed,  // the record ran into the end of its file and was closed so that the
                    // records after it read the same
        LineEnd,    // the record starts with an LF after a lone CR: an LF went between them
    };
    Kind kind = Kind::Dropped;
    BankRow at;                    // the input row
    BankRow earlier;               // Dropped, Conflict
    RowNumber outputRow = 0;       // the row in the merged bank; 0 when dropped
    std::string stored, computed;  // Initials
};

struct MergeResult {
    std::string bytes;  // the merged bank file
    std::size_t recordsRead = 0;
    std::size_t recordsWritten = 0;
    std::size_t dropped = 0;
    std::size_t conflicts = 0;
    std::size_t initialsFixed = 0;
    std::vector<MergeNote> notes;  // in input order
};

MergeResult MergeBanks(const std::vector<const LoadedBankFile*>& inputs, bool fixInitials);

// Where the merged bank may go: a regular file or a new name, never over one of the inputs
// unless inPlace, and then the old bank is kept as output + ".bak" (which must not be an input,
// and must be a regular file, a symbolic link, replaced itself, or a new name). Empty when
// allowed, otherwise the reason.
std::string MergeTargetProblem(const std::string& output, const std::vector<std::string>& inputs,
                               bool inPlace);

// Writes the merged bank through a temporary file and a rename, first keeping the old one as
// output + ".bak" when inPlace, under lock, the lock every writer of output takes, held since
// before the inputs were read. read is how output stood then: a bank changed since by a writer
// that took no lock is left alone. Empty on success, otherwise what failed.
std::string SaveMergedBank(const FileWriteLock& lock, const std::string& output,
                           const std::string& bytes, bool inPlace, const FileStamp& read);

std::string BackupPath(const std::string& output);

}  // namespace vorn
