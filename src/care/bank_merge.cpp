#include "care/bank_merge.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bank/record_file.h"
#include "initials/initials.h"
#include "platform/file_io.h"

namespace vorn {
namespace {

using FieldEnd = RecordReader::FieldEnd;

// The record rewritten with new initials: question and answer exactly as they were written
// (what the reader dropped after a stray quote stays dropped), on one line.
std::string WithInitials(std::string_view record, const std::string& initials) {
    RecordReader reader(record);
    std::string line;
    for (int f = 0; f < 2; ++f) {
        RecordReader::RawField raw;
        if (reader.ReadRawField(raw)) {
            if (raw.quoted) line += '"';
            line.append(raw.bytes);
            if (raw.quoted) line += '"';
        }
        line += ',';
    }
    // Initials are ASCII letters and digits, the same in UTF-8 and code page 936.
    if (!initials.empty()) line += '"' + initials + '"';
    return line + "\r\n";
}

// A lone CR before a record that starts with an LF (its first field empty) would join them into
// one line end, and the record would lose its first field.
bool WouldJoinLineEnds(const std::string& out, std::string_view record) {
    return !out.empty() && out.back() == '\r' && !record.empty() && record.front() == '\n';
}

std::string SystemError(const std::string& what, const std::string& path) {
    return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

MergeResult MergeBanks(const std::vector<const LoadedBankFile*>& inputs, bool fixInitials) {
    std::vector<const QuestionBank*> banks;
    std::size_t bytes = 0;
    for (const LoadedBankFile* input : inputs) {
        banks.push_back(&input->bank);
        bytes += input->bytes.size();
    }
    const auto same = FindSameQuestions(banks);
    MergeResult result;
    result.bytes.reserve(bytes + 2 * inputs.size());
    std::string initials;
    BankRow last;  // the last record kept
    for (std::uint32_t b = 0; b < inputs.size(); ++b) {
        const LoadedBankFile& input = *inputs[b];
        for (RowNumber row = 1; row <= input.bank.QuestionCount(); ++row) {
            ++result.recordsRead;
            const SameQuestion& match = same[b][row - 1];
            const BankRow at{b, row};
            if (match.kind == SameQuestion::Kind::Duplicate) {
                ++result.dropped;
                result.notes.push_back({MergeNote::Kind::Dropped, at, match.earlier, 0, {}, {}});
                continue;
            }
            const RowNumber outputRow = static_cast<RowNumber>(++result.recordsWritten);
            last = at;
            if (match.kind == SameQuestion::Kind::Conflict) {
                ++result.conflicts;
                result.notes.push_back(
                    {MergeNote::Kind::Conflict, at, match.earlier, outputRow, {}, {}});
            }
            const RecordLayout& layout = input.layouts[row - 1];
            const std::string_view record = input.Record(row);
            if (fixInitials) {
                initials = TextToInitials(input.bank.Questions(row));
                if (initials != input.bank.Initials(row)) {
                    ++result.initialsFixed;
                    result.notes.push_back({MergeNote::Kind::Initials,
                                            at,
                                            {},
                                            outputRow,
                                            std::string(input.bank.Initials(row)),
                                            initials});
                    result.bytes += WithInitials(record, initials);
                    continue;
                }
            }
            if (WouldJoinLineEnds(result.bytes, record)) {
                result.bytes += '\n';
                result.notes.push_back({MergeNote::Kind::LineEnd, at, {}, outputRow, {}, {}});
            }
            result.bytes.append(record);
            if (const std::string tail = CompletingTail(layout); !tail.empty()) {
                result.bytes += tail;
                result.notes.push_back({MergeNote::Kind::Completed, at, {}, outputRow, {}, {}});
            }
        }
    }
    // Every record ends in a separator, but the last one's may be the comma after a third field
    // (more fields stood on its line): a line end written after it would start one more, empty,
    // row, so the comma itself gives way to the line end the bank must end with.
    if (!result.bytes.empty() && result.bytes.back() == ',') {
        result.bytes.back() = '\r';
        result.bytes += '\n';
        result.notes.push_back({MergeNote::Kind::Completed,
                                last,
                                {},
                                static_cast<RowNumber>(result.recordsWritten),
                                {},
                                {}});
    }
    return result;
}

std::string BackupPath(const std::string& output) { return output + ".bak"; }

std::string MergeTargetProblem(const std::string& output, const std::vector<std::string>& inputs,
                               bool inPlace) {
    for (const std::string& input : inputs) {
        if (IsSameFile(output, input) && !inPlace) {
            return output + ": is one of the banks merged; add --in-place to replace it";
        }
        if (inPlace && IsSameFile(BackupPath(output), input)) {
            return BackupPath(output) + ": is one of the banks merged and would be overwritten";
        }
    }
    // A rename over a device, a pipe or a folder would put a file in its place, or fail late.
    if (const std::string reason = NotABankFileReason(output); !reason.empty()) {
        return output + ": " + reason + "; nothing written";
    }
    if (inPlace) {
        // A link where the old bank is kept is replaced itself, never followed.
        const FileStamp backup = StampFile(BackupPath(output), SymbolicLinks::Replace);
        if (backup.exists && !backup.regular && !backup.link) {
            return BackupPath(output) + ": " +
                   (backup.folder ? "is a folder, not a bank file" : "is not a regular file") +
                   "; nothing written";
        }
    }
    return {};
}

std::string SaveMergedBank(const FileWriteLock& lock, const std::string& output,
                           const std::string& bytes, bool inPlace, const FileStamp& read) {
    // Every writer of a bank takes the lock; one that did not must not lose its work.
    if (StampFile(output) != read) {
        return output + ": changed by another program while it was merged; nothing written";
    }
    if (inPlace && read.regular) {
        HugeArray<char> old;
        if (!ReadWholeFile(output, old)) return SystemError("cannot read", output);
        if (!ReplaceFileAtomically(lock, BackupPath(output), {old.data(), old.size()},
                                   SymbolicLinks::Replace)) {
            return SystemError("cannot write", BackupPath(output));
        }
    }
    if (!ReplaceFileAtomically(lock, output, bytes)) return SystemError("cannot write", output);
    return {};
}

}  // namespace vorn
