#include <dirent.h>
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
#include "platform/file_io_system.h"

namespace vorn {

using namespace file_io_system;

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

bool Flock(int fd, int how) {
    while (::flock(fd, how) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Locks an open regular file and takes its size under the lock; false for anything else.
bool LockRegularFile(const FileDescriptor& file, int how, struct stat& info) {
    if (!file.valid() || ::fstat(file.get(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return Flock(file.get(), how) && ::fstat(file.get(), &info) == 0;
}

bool IsSameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads an open file to its end.
bool ReadToEnd(int fd, std::size_t expected, HugeArray<char>& bytes) {
    return file_io_system::ReadToEnd(expected, bytes,
                                     [fd](char* into, std::size_t room, std::size_t position) {
                                         return ReadAt(fd, into, room, position);
                                     });
}

bool WriteNote(const std::string& notePath, const AppendNote& note) {
    const std::string text = AppendNoteText(note);
    FileDescriptor file(::open(notePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid() || !WriteAll(file.get(), text) || ::fsync(file.get()) != 0 || !file.Close()) {
        return false;
    }
    SyncFolderOf(notePath);
    return true;
}

bool ReadNote(const std::string& notePath, AppendNote& note) {
    FileDescriptor file(::open(notePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    char text[128];
    if (!file.valid()) return false;
    const ssize_t got = ::read(file.get(), text, sizeof text - 1);
    return got > 0 && ParseAppendNote(std::string(text, static_cast<std::size_t>(got)), note);
}

// The size of the file without the bytes of an append that never finished.
off_t FinishedSize(const std::string& path, const struct stat& info) {
    AppendNote note;
    if (!ReadNote(AppendNotePath(path), note)) return info.st_size;
    return static_cast<off_t>(
        file_io_system::FinishedSize(note, info.st_dev, info.st_ino, info.st_size));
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
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0644;
}

// Removes the temporary files that killed rewrites of target left beside it. Only under the
// lock every writer of target takes: then no rewrite of it is running, and each such file is
// one nobody will ever rename.
void RemoveStaleTemporaries(const FileWriteLock& lock, const std::string& target) {
    if (!lock.IsHeld()) return;
    const std::string folder = FolderOf(target);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    bool removed = false;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryFileName(target, name)) continue;
        const std::string path = folder + '/' + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0) {
            removed = true;
        }
    }
    ::closedir(listing);
    if (removed) SyncFolderOf(target);
}

// Where a rewrite of path lands, or empty for a loop of links (errno set).
std::string RewriteTarget(const std::string& path, SymbolicLinks links) {
    if (links == SymbolicLinks::Replace) return path;
    std::string target = FinalTarget(path);
    if (target.empty()) errno = ELOOP;
    return target;
}

bool ReplaceTarget(const std::string& target, std::string_view bytes, SymbolicLinks links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !(links == SymbolicLinks::Replace && S_ISLNK(info.st_mode))) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    std::string temporary = target + kTemporaryInfix + std::string(kTemporaryRandomLength, 'X');
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.valid()) return false;
    temporary.assign(name.data());
    const bool written = WriteAll(file.get(), bytes) &&
                         ::fchmod(file.get(), ModeToKeep(target)) == 0 &&
                         ::fsync(file.get()) == 0 && file.Close();
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        KeepingErrno([&] { ::unlink(temporary.c_str()); });
        return false;
    }
    // Make the rename itself durable.
    SyncFolderOf(target);
    return true;
}

}  // namespace

long long file_io_system::ReadAt(int descriptor, char* into, std::size_t room,
                                 std::size_t position) {
    while (true) {
        const ssize_t got = ::pread(descriptor, into, room, static_cast<off_t>(position));
        if (got >= 0 || errno != EINTR) return got;
    }
}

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

std::string LockFilePath(const std::string& path) {
    const std::string target = FinalTarget(path);
    return (target.empty() ? path : target) + ".lock";
}

FileWriteLock::FileWriteLock(const std::string& path) : lockPath_(LockFilePath(path)) {
    while (true) {
        FileDescriptor file(
            ::open(lockPath_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.valid()) return;
        struct stat locked {};
        struct stat named {};
        if (!Flock(file.get(), LOCK_EX) || ::fstat(file.get(), &locked) != 0) return;
        // The writer before may have removed the lock file after this opened it: lock the one
        // the name stands for now.
        if (::lstat(lockPath_.c_str(), &named) == 0 && IsSameInode(locked, named)) {
            descriptor_ = file.get();
            file.Release();
            return;
        }
    }
}

FileWriteLock::~FileWriteLock() {
    if (descriptor_ < 0) return;
    // Removed while still locked, so that a writer waiting on it sees it gone and makes anew. A
    // file of that name with something in it is no lock file of ours: it stays.
    struct stat locked {};
    struct stat named {};
    if (::fstat(descriptor_, &locked) == 0 && locked.st_size == 0 &&
        ::lstat(lockPath_.c_str(), &named) == 0 && IsSameInode(locked, named)) {
        ::unlink(lockPath_.c_str());
    }
    ::close(descriptor_);
}

AppendResult AppendToFile(const FileWriteLock& lock, const std::string& path, std::size_t oldSize,
                          std::size_t keep, std::string_view bytes) {
    if (!lock.IsHeld() || keep > oldSize) {
        errno = ENOLCK;
        return AppendResult::Failed;
    }
    const std::string target = FinalTarget(path);
    if (!target.empty()) RemoveStaleTemporaries(lock, target);
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    struct stat info {};
    if (!LockRegularFile(file, LOCK_EX, info)) return AppendResult::Failed;
    // Under the lock a note can only be one left by an append that was killed: its bytes go.
    const off_t finished = FinishedSize(path, info);
    if (static_cast<std::size_t>(finished) != oldSize) return AppendResult::Changed;
    if (bytes.empty()) {
        if (finished < info.st_size &&
            (::ftruncate(file.get(), finished) != 0 || ::fsync(file.get()) != 0)) {
            return AppendResult::Failed;
        }
        return file.Close() ? AppendResult::Appended : AppendResult::Failed;
    }
    // The bytes the caller cuts off are put back should the append fail.
    std::string cut(oldSize - keep, '\0');
    if (!cut.empty() && ::pread(file.get(), cut.data(), cut.size(), static_cast<off_t>(keep)) !=
                            static_cast<ssize_t>(cut.size())) {
        return AppendResult::Failed;
    }
    const off_t kept = static_cast<off_t>(keep);
    if (kept < info.st_size && (::ftruncate(file.get(), kept) != 0 || ::fsync(file.get()) != 0)) {
        return AppendResult::Failed;
    }
    const std::string notePath = AppendNotePath(path);
    const AppendNote note{info.st_dev, info.st_ino, kept,
                          kept + static_cast<long long>(bytes.size())};
    if (!WriteNote(notePath, note)) return AppendResult::Failed;
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        // A full disk may have taken part of the bytes: back to whole records. The note stays
        // when that fails, so the next append or read still leaves the part out.
        KeepingErrno([&] {
            if (::ftruncate(file.get(), kept) == 0 && WriteAll(file.get(), cut) &&
                ::fsync(file.get()) == 0) {
                ::unlink(notePath.c_str());
            }
        });
        return AppendResult::Failed;
    }
    ::unlink(notePath.c_str());
    return file.Close() ? AppendResult::Appended : AppendResult::Failed;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, SymbolicLinks links) {
    const std::string target = RewriteTarget(path, links);
    return !target.empty() && ReplaceTarget(target, bytes, links);
}

bool ReplaceFileAtomically(const FileWriteLock& lock, const std::string& path,
                           std::string_view bytes, SymbolicLinks links) {
    if (!lock.IsHeld()) {
        errno = ENOLCK;
        return false;
    }
    const std::string target = RewriteTarget(path, links);
    if (target.empty()) return false;
    RemoveStaleTemporaries(lock, target);
    return ReplaceTarget(target, bytes, links);
}

FileStamp StampFile(const std::string& path, SymbolicLinks links) {
    struct stat info {};
    FileStamp stamp;
    const int got =
        links == SymbolicLinks::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (got != 0) return stamp;
    constexpr long long kNano = 1000000000;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.folder = S_ISDIR(info.st_mode);
    stamp.link = S_ISLNK(info.st_mode);
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim.tv_sec * kNano + info.st_mtim.tv_nsec;
    stamp.changed = info.st_ctim.tv_sec * kNano + info.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace vorn
