// Whole-file operations, each opening its file for one operation and closing it at the end.
// Appends and rewrites never leave a half-written record or a truncated file behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/huge_array.h"

namespace vorn {

// Reads a regular file whole. Fails for a missing or unreadable file, a folder or a device.
bool ReadWholeFile(const std::string& path, HugeArray<char>& bytes);

// Appends bytes to a regular file (created when missing) in one write. When the file's last
// byte is not a line end, CR LF goes first so the new records never join a hand-edited last
// line. On failure the file is cut back to its old size.
//
// A process killed during a long write leaves part of it behind, so an append first writes a
// note beside the file (AppendNotePath: the file's identity and its sizes before and after) and
// removes it once the bytes are on disk. A note found later marks the bytes of an append that
// never finished: the next append cuts them off, and ReadAppendedFile leaves them out. Appends
// and reads of such a file lock it, so that a note seen is never one of a running append.
bool AppendRecordsToFile(const std::string& path, std::string_view bytes);
std::string AppendNotePath(const std::string& path);

// Reads a regular file that AppendRecordsToFile appends to, without the bytes of an append
// that never finished. Fails as ReadWholeFile does.
bool ReadAppendedFile(const std::string& path, HugeArray<char>& bytes);

// Gets the bytes it has not used yet with the next piece after them, and returns how many of
// them, from the front, it has used; the rest come again with the next piece. The last call,
// with last true, holds the bytes up to the end of the stretch read.
using PieceConsumer = std::function<std::size_t(std::string_view bytes, bool last)>;

// A file that AppendRecordsToFile appends to, opened and locked for reading while this lives,
// for reading stretches of the bytes ReadAppendedFile reads, a piece at a time into one small
// buffer, from several threads at once.
class AppendedFileReading {
public:
    explicit AppendedFileReading(const std::string& path);
    ~AppendedFileReading();
    AppendedFileReading(const AppendedFileReading&) = delete;
    AppendedFileReading& operator=(const AppendedFileReading&) = delete;

    // False when the file cannot be opened or locked, as ReadWholeFile fails.
    bool IsOpen() const { return descriptor_ >= 0; }
    // Its bytes when locked, without those of an append that never finished.
    std::size_t Size() const { return size_; }

    // Reads its bytes from from up to to piece by piece into consume; the last call may leave
    // bytes unused. Read to kToTheEnd, the file is read until the system says it ends, so that
    // reads that fail are noticed whatever size the file claims. False when a read fails.
    static constexpr std::size_t kToTheEnd = ~std::size_t{0};
    bool ReadInPieces(std::size_t from, std::size_t to, const PieceConsumer& consume) const;

private:
    int descriptor_ = -1;
    std::size_t size_ = 0;
};

// Replaces a file through a temporary file in the same folder renamed over it, so a crash
// leaves either the old content or the new, never a truncated file. A symbolic link stays a
// link: the file it leads to is replaced. The file keeps its permission bits.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

bool IsRegularFile(const std::string& path);

// True when both paths name one existing file, by whatever names or links.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace vorn
