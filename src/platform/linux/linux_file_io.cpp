#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/file_io.h"

namespace vorn {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over to a longer-lived owner.
    void Release() { fd_ = -1; }
    // Closes now so that a failing close (a delayed write error) can be reported.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a new or removed name in the folder durable; failing that, the files are whole anyway.
void SyncFolderOf(const std::string& path) {
    FileDescriptor dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

// Locks an open regular file and takes its size under the lock; false for anything else.
bool LockRegularFile(const FileDescriptor& file, int how, struct stat& info) {
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    while (::flock(file.get(), how) != 0) {
        if (errno != EINTR) return false;
    }
    return ::fstat(file.get(), &info) == 0;
}

// Reads from an open file until its end; the file may have grown since its size was taken.
bool ReadToEnd(int fd, std::size_t expected, HugeArray<char>& bytes) {
    bytes.resize_uninitialized(expected);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) bytes.resize_uninitialized(bytes.size() + 65536);
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize_uninitialized(filled);
    return true;
}

// What an append notes before it writes: which file, and its sizes before and after.
struct AppendNote {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long before = 0;
    long long after = 0;
};

bool WriteNote(const std::string& notePath, const AppendNote& note) {
    const std::string text = std::to_string(note.device) + ' ' + std::to_string(note.inode) + ' ' +
                             std::to_string(note.before) + ' ' + std::to_string(note.after) + '\n';
    FileDescriptor file(::open(notePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid() || !WriteAll(file.get(), text) || ::fsync(file.get()) != 0 || !file.Close()) {
        return false;
    }
    SyncFolderOf(notePath);
    return true;
}

// False when there is no note, or only part of one: its writer died before writing records.
bool ReadNote(const std::string& notePath, AppendNote& note) {
    FileDescriptor file(::open(notePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    char text[128] = {};
    if (!file.valid()) return false;
    const ssize_t got = ::read(file.get(), text, sizeof text - 1);
    if (got <= 0 || text[got - 1] != '\n') return false;
    return std::sscanf(text, "%llu %llu %lld %lld", &note.device, &note.inode, &note.before,
                       &note.after) == 4;
}

// The size of the file without the bytes of an append that never finished. Only a size strictly
// between the noted ones marks such bytes; any other size means the file was changed since, and
// is taken as it is.
off_t FinishedSize(const std::string& path, const struct stat& info) {
    AppendNote note;
    if (!ReadNote(AppendNotePath(path), note)) return info.st_size;
    const bool unfinished = note.device == info.st_dev && note.inode == info.st_ino &&
                            note.before < info.st_size && info.st_size < note.after;
    return unfinished ? static_cast<off_t>(note.before) : info.st_size;
}

// Where a rewrite of path must land: a symbolic link is followed to the file it names (which
// need not exist yet), so the link stays a link. Links are followed as the system does, with a
// relative target read against the link's own folder.
std::string FinalTarget(std::string path) {
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) +
                                 1);
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) return path;
        const std::string named(target.data(), static_cast<std::size_t>(got));
        path = named.front() == '/' ? named : FolderOf(path) + '/' + named;
    }
    // A loop of links: rename would replace the first link, so refuse instead.
    return {};
}

// The permission bits the new content keeps: the old file's, or those of a new file.
mode_t ModeToKeep(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0644;
}

}  // namespace

std::string AppendNotePath(const std::string& path) { return path + ".append"; }

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool ReadWholeFile(const std::string& path, HugeArray<char>& bytes) {
    bytes.clear();
    // O_NONBLOCK keeps a FIFO from blocking the open; such files are refused below anyway.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ReadToEnd(file.get(), static_cast<std::size_t>(info.st_size), bytes);
}

bool ReadAppendedFile(const std::string& path, HugeArray<char>& bytes) {
    bytes.clear();
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!LockRegularFile(file, LOCK_SH, info) ||
        !ReadToEnd(file.get(), static_cast<std::size_t>(info.st_size), bytes)) {
        return false;
    }
    const auto finished = static_cast<std::size_t>(FinishedSize(path, info));
    if (finished < bytes.size()) bytes.resize_uninitialized(finished);
    return true;
}

AppendedFileReading::AppendedFileReading(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!LockRegularFile(file, LOCK_SH, info)) return;
    size_ = static_cast<std::size_t>(FinishedSize(path, info));
    descriptor_ = file.get();
    file.Release();
}

AppendedFileReading::~AppendedFileReading() {
    if (descriptor_ >= 0) ::close(descriptor_);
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
        const ssize_t got = ::pread(descriptor_, into, room, static_cast<off_t>(position));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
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

bool AppendRecordsToFile(const std::string& path, std::string_view bytes) {
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    struct stat info {};
    if (!LockRegularFile(file, LOCK_EX, info)) return false;
    // Under the lock a note can only be one left by an append that was killed: cut its bytes off.
    const off_t oldSize = FinishedSize(path, info);
    if (oldSize < info.st_size &&
        (::ftruncate(file.get(), oldSize) != 0 || ::fsync(file.get()) != 0)) {
        return false;
    }

    std::string block;
    if (oldSize > 0 && !bytes.empty()) {
        char last = 0;
        if (::pread(file.get(), &last, 1, oldSize - 1) != 1) return false;
        if (!IsLineEndByte(last)) block = "\r\n";
    }
    block.append(bytes);
    if (block.empty()) return file.Close();
    const std::string notePath = AppendNotePath(path);
    const AppendNote note{info.st_dev, info.st_ino, oldSize,
                          oldSize + static_cast<long long>(block.size())};
    if (!WriteNote(notePath, note)) return false;
    if (!WriteAll(file.get(), block) || ::fsync(file.get()) != 0) {
        // A full disk may have taken part of the block: cut the file back to whole records. The
        // note stays when that fails, so the next append or read still leaves the part out.
        if (::ftruncate(file.get(), oldSize) == 0 && ::fsync(file.get()) == 0) {
            ::unlink(notePath.c_str());
        }
        return false;
    }
    ::unlink(notePath.c_str());
    return file.Close();
}

bool ReplaceFileAtomically(const std::string& linkOrPath, std::string_view bytes) {
    const std::string path = FinalTarget(linkOrPath);
    if (path.empty()) return false;
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.valid()) return false;
    temporary.assign(name.data());
    const bool written = WriteAll(file.get(), bytes) &&
                         ::fchmod(file.get(), ModeToKeep(path)) == 0 && ::fsync(file.get()) == 0 &&
                         file.Close();
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolderOf(path);
    return true;
}

}  // namespace vorn
