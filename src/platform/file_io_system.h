// What the file layer of every system shares, beside what each system's own calls do: the names
// of the files a rewrite and an append leave beside a file, the note an append leaves, reading
// to the end and in pieces, and clean-ups that keep the reason of a failure.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/huge_array.h"

namespace vorn::file_io_system {

// A rewrite of a file called NAME writes NAME, this, and kTemporaryRandomLength letters or
// digits, then renames it over the file.
constexpr char kTemporaryInfix[] = ".vorn-tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;

// The last part of a path, after its last separator.
std::string NameOf(const std::string& path);

// What an append notes beside a file before it writes: which file, and its sizes before and
// after.
struct AppendNote {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long before = 0;
    long long after = 0;
};

// The note as it is written: one line.
std::string AppendNoteText(const AppendNote& note);

// False when text is no whole note: its writer died before writing records.
bool ParseAppendNote(const std::string& text, AppendNote& note);

// The size of a file without the bytes of an append that never finished. Only a size strictly
// between the noted ones of the same file marks such bytes; any other size means the file was
// changed since, and is taken as it is.
long long FinishedSize(const AppendNote& note, unsigned long long device, unsigned long long inode,
                       long long size);

// Reads up to room bytes at position of an open file: how many were read, 0 at its end, -1 when
// the read failed (errno tells why). Each system implements this one.
long long ReadAt(int descriptor, char* into, std::size_t room, std::size_t position);

// Reads a file from its start to its end with readAt (as ReadAt, on the system's own open file):
// expected is its size when taken, and the file may have grown since. False when a read failed
// (errno tells why), with bytes left empty.
using ReadAtFunction = std::function<long long(char* into, std::size_t room, std::size_t position)>;
bool ReadToEnd(std::size_t expected, HugeArray<char>& bytes, const ReadAtFunction& readAt);

// Calls the system, keeping errno as it was before: for clean-ups after a failure.
template <typename Call>
void KeepingErrno(Call call) {
    const int error = errno;
    call();
    errno = error;
}

}  // namespace vorn::file_io_system
