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

// Keeps the writers of one file out of each other's way, across processes, from construction to
// destruction: every program that changes a bank takes it for its whole read-modify-write. It
// locks a lock file beside the file (LockFilePath), never the file itself, as a file replaced
// by a rename is another file; the lock file is removed again when the lock is let go. So the
// file's folder must be writable, as it must for the notes of appends and for renames.
class FileWriteLock {
public:
    explicit FileWriteLock(const std::string& path);
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    // False when the lock file cannot be made or locked; errno tells why.
    bool IsHeld() const { return descriptor_ >= 0; }

private:
    std::string lockPath_;
    int descriptor_ = -1;
};

std::string LockFilePath(const std::string& path);

// Appends bytes to a regular file (created when missing) in one write, under lock, the lock
// every writer of path takes. oldSize is the file's size as the caller read it under that lock,
// without the bytes of an append that never finished (AppendedFileReading::Size, 0 for a missing
// file); the file is first cut back to keep bytes (keep <= oldSize), so that the caller may mend
// how its last record ends. On failure the file is cut back to its old size.
//
// A process killed during a long write leaves part of it behind, so an append first writes a
// note beside the file (AppendNotePath: the file's identity and its sizes before and after) and
// removes it once the bytes are on disk. A note found later marks the bytes of an append that
// never finished: the next append cuts them off, and ReadAppendedFile leaves them out. Appends
// and reads of such a file lock it, so that a note seen is never one of a running append.
enum class AppendResult { Appended, Changed, Failed };
// Changed: the file is no longer oldSize bytes, changed by a writer that took no lock; nothing
// was written. Failed: errno tells why.
AppendResult AppendToFile(const FileWriteLock& lock, const std::string& path, std::size_t oldSize,
                          std::size_t keep, std::string_view bytes);
std::string AppendNotePath(const std::string& path);

// Reads a regular file that AppendToFile appends to, without the bytes of an append
// that never finished. Fails as ReadWholeFile does.
bool ReadAppendedFile(const std::string& path, HugeArray<char>& bytes);

// Gets the bytes it has not used yet with the next piece after them, and returns how many of
// them, from the front, it has used; the rest come again with the next piece. The last call,
// with last true, holds the bytes up to the end of the stretch read.
using PieceConsumer = std::function<std::size_t(std::string_view bytes, bool last)>;

// A file that AppendToFile appends to, opened and locked for reading while this lives,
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

// How a rewrite treats a path that is a symbolic link: Follow replaces the file it leads to, so
// the link stays a link; Replace puts the new file in place of the link itself.
enum class SymbolicLinks { Follow, Replace };

// Replaces a file through a temporary file in the same folder renamed over it, so a crash
// leaves either the old content or the new, never a truncated file. The file keeps its
// permission bits. Only a regular file is replaced: a folder, a device or a pipe is refused
// (errno EINVAL) and left as it is.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           SymbolicLinks links = SymbolicLinks::Follow);
// The same under lock, the lock every writer of path takes: the temporary files that writers of
// path killed before their rename left beside it are removed first.
bool ReplaceFileAtomically(const FileWriteLock& lock, const std::string& path,
                           std::string_view bytes, SymbolicLinks links = SymbolicLinks::Follow);

// Whether name (a name in the folder of path) is one a rewrite of path gives its temporary file.
bool IsTemporaryFileName(const std::string& path, const std::string& name);

// What a writer checks before it saves, to see that a file was not changed since it read it:
// whether it exists, what it is, and its identity, size and times.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    bool link = false;  // the path itself is a symbolic link (only when not followed)
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified = 0, changed = 0;  // times in nanoseconds

    bool operator==(const FileStamp& o) const;
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
FileStamp StampFile(const std::string& path, SymbolicLinks links = SymbolicLinks::Follow);

bool IsRegularFile(const std::string& path);

// True when both paths name one existing file, by whatever names or links.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace vorn
