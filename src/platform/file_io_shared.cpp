#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_io_system.h"

namespace vorn {

using namespace file_io_system;

std::string file_io_system::NameOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AppendNotePath(const std::string& path) { return path + ".append"; }

std::string file_io_system::AppendNoteText(const AppendNote& note) {
    return std::to_string(note.device) + ' ' + std::to_string(note.inode) + ' ' +
           std::to_string(note.before) + ' ' + std::to_string(note.after) + '\n';
}

bool file_io_system::ParseAppendNote(const std::string& text, AppendNote& note) {
    if (text.empty() || text.back() != '\n') return false;
    return std::sscanf(text.c_str(), "%llu %llu %lld %lld", &note.device, &note.inode, &note.before,
                       &note.after) == 4;
}

long long file_io_system::FinishedSize(const AppendNote& note, unsigned long long device,
                                       unsigned long long inode, long long size) {
    const bool unfinished =
        note.device == device && note.inode == inode && note.before < size && size < note.after;
    return unfinished ? note.before : size;
}

bool IsTemporaryFileName(const std::string& path, const std::string& name) {
    const std::string prefix = NameOf(path) + kTemporaryInfix;
    if (name.size() != prefix.size() + kTemporaryRandomLength || name.rfind(prefix, 0) != 0) {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
}

bool FileStamp::operator==(const FileStamp& o) const {
    return exists == o.exists && regular == o.regular && folder == o.folder && link == o.link &&
           device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
}

bool file_io_system::ReadToEnd(std::size_t expected, HugeArray<char>& bytes,
                               const ReadAtFunction& readAt) {
    bytes.resize_uninitialized(expected);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) bytes.resize_uninitialized(bytes.size() + 65536);
        const long long got = readAt(bytes.data() + filled, bytes.size() - filled, filled);
        if (got < 0) {
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize_uninitialized(filled);
    return true;
}

bool AppendedFileReading::ReadInPieces(std::size_t from, std::size_t to,
                                       const PieceConsumer& consume) const {
    // As ReadAppendedFile: read to the end, however the file grew, and use the bytes up to its
    // size when locked.
    const std::size_t end = std::min(to, size_);
    // A piece small enough to stay in the processor's cache while it is used.
    std::vector<char> buffer(std::size_t{256} << 10);
    std::vector<char> unused;
    std::size_t position = from;  // in the file, of the next byte read
    std::size_t held = 0;         // bytes in the buffer not used yet
    while (position < end || to == kToTheEnd) {
        if (held == buffer.size()) buffer.resize(2 * buffer.size());
        const bool keeping = position < end;
        if (!keeping && unused.empty()) unused.resize(std::size_t{64} << 10);
        char* const into = keeping ? buffer.data() + held : unused.data();
        const std::size_t room =
            keeping ? std::min(buffer.size() - held, end - position) : unused.size();
        const long long got = ReadAt(descriptor_, into, room, position);
        if (got < 0) return false;
        if (got == 0) break;
        position += static_cast<std::size_t>(got);
        if (!keeping) continue;
        held += static_cast<std::size_t>(got);
        const std::size_t used = consume({buffer.data(), held}, false);
        std::memmove(buffer.data(), buffer.data() + used, held - used);
        held -= used;
    }
    consume({buffer.data(), held}, true);
    return true;
}

}  // namespace vorn
