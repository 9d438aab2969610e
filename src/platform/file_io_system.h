// What the file layer of every system shares, beside what each system's own calls do: the names
// of the files a rewrite and an append leave beside a file, and reading in pieces.
#pragma once

#include <cstddef>
#include <string>

namespace vorn::file_io_system {

// A rewrite of a file called NAME writes NAME, this, and kTemporaryRandomLength letters or
// digits, then renames it over the file.
constexpr char kTemporaryInfix[] = ".vorn-tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;

// The last part of a path, after its last separator.
std::string NameOf(const std::string& path);

// Reads up to room bytes at position of an open file: how many were read, 0 at its end, -1 when
// the read failed (errno tells why). Each system implements this one.
long long ReadAt(int descriptor, char* into, std::size_t room, std::size_t position);

}  // namespace vorn::file_io_system
