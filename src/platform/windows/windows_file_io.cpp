#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_io_system.h"
#include "platform/windows/windows_text.h"

namespace vorn {

using namespace file_io_system;
using windows::SetErrnoFromLastError;
using windows::Wide;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {
        if (handle_ == INVALID_HANDLE_VALUE) SetErrnoFromLastError();
    }
    ~FileHandle() {
        if (valid()) ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Hands the handle over to the C runtime as a descriptor, for the classes of file_io.h.
    int ReleaseAsDescriptor() {
        const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle_), _O_RDONLY);
        if (descriptor >= 0) handle_ = INVALID_HANDLE_VALUE;
        return descriptor;
    }
    // Closes now so that a failing close can be reported.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor)); }

// Sets errno from the last error when the call failed.
bool Check(BOOL ok) {
    if (!ok) SetErrnoFromLastError();
    return ok != 0;
}

HANDLE Open(const std::string& path, DWORD access, DWORD disposition, DWORD flags = 0) {
    return ::CreateFileW(Wide(path).c_str(), access, kShareAll, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!Check(::WriteFile(file, bytes.data(), chunk, &written, nullptr))) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

long long ReadAtHandle(HANDLE file, char* into, std::size_t room, std::size_t position) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(position) >> 32);
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    if (!::ReadFile(file, into, chunk, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        SetErrnoFromLastError();
        return -1;
    }
    return got;
}

bool SetSize(HANDLE file, long long size) {
    LARGE_INTEGER at{};
    at.QuadPart = size;
    return Check(::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) && Check(::SetEndOfFile(file));
}

bool Flush(HANDLE file) { return Check(::FlushFileBuffers(file)); }

struct FileInfo {
    bool regular = false;
    bool folder = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0;
};

bool InfoOf(HANDLE file, FileInfo& info) {
    BY_HANDLE_FILE_INFORMATION got{};
    if (!Check(::GetFileInformationByHandle(file, &got))) return false;
    info.folder = (got.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.folder && ::GetFileType(file) == FILE_TYPE_DISK;
    info.device = got.dwVolumeSerialNumber;
    info.inode = static_cast<unsigned long long>(got.nFileIndexHigh) << 32 | got.nFileIndexLow;
    info.size = static_cast<long long>(got.nFileSizeHigh) << 32 | got.nFileSizeLow;
    return true;
}

// The writers' and readers' locks take one byte far beyond any file's end, never the bytes
// themselves: Windows' locks bar other handles from the bytes they cover, where the lock is
// only an agreement between vorn's own programs.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

bool Lock(HANDLE file, bool exclusive) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return Check(::LockFileEx(file, exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &at));
}

// Locks an open regular file and takes its facts under the lock; false for anything else.
bool LockRegularFile(const FileHandle& file, bool exclusive, FileInfo& info) {
    if (!file.valid() || !InfoOf(file.get(), info)) return false;
    if (!info.regular) {
        errno = info.folder ? EISDIR : EINVAL;
        return false;
    }
    return Lock(file.get(), exclusive) && InfoOf(file.get(), info);
}

// Reads an open file to its end.
bool ReadToEnd(HANDLE file, std::size_t expected, HugeArray<char>& bytes) {
    return file_io_system::ReadToEnd(expected, bytes,
                                     [file](char* into, std::size_t room, std::size_t position) {
                                         return ReadAtHandle(file, into, room, position);
                                     });
}

bool WriteNote(const std::string& notePath, const AppendNote& note) {
    const std::string text = AppendNoteText(note);
    FileHandle file(Open(notePath, GENERIC_WRITE, CREATE_ALWAYS));
    return file.valid() && WriteAll(file.get(), text) && Flush(file.get()) && file.Close();
}

bool ReadNote(const std::string& notePath, AppendNote& note) {
    FileHandle file(Open(notePath, GENERIC_READ, OPEN_EXISTING));
    char text[128];
    if (!file.valid()) return false;
    const long long got = ReadAtHandle(file.get(), text, sizeof text - 1, 0);
    return got > 0 && ParseAppendNote(std::string(text, static_cast<std::size_t>(got)), note);
}

// The size of the file without the bytes of an append that never finished.
long long FinishedSize(const std::string& path, const FileInfo& info) {
    AppendNote note;
    if (!ReadNote(AppendNotePath(path), note)) return info.size;
    return file_io_system::FinishedSize(note, info.device, info.inode, info.size);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash + 1);
}

// Removes the temporary files that killed rewrites of target left beside it, under the lock
// every writer of target takes.
void RemoveStaleTemporaries(const FileWriteLock& lock, const std::string& target) {
    if (!lock.IsHeld()) return;
    const std::string folder = FolderOf(target);
    const std::string prefix = folder == "." ? std::string() : folder;
    WIN32_FIND_DATAW found{};
    const HANDLE listing =
        ::FindFirstFileW(Wide(prefix + NameOf(target) + kTemporaryInfix + '*').c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = windows::Utf8(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsTemporaryFileName(target, name)) {
            ::DeleteFileW(Wide(prefix + name).c_str());
        }
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
}

std::string RandomName() {
    static const char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    thread_local std::mt19937 random(std::random_device{}() ^ ::GetCurrentProcessId());
    std::string name;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    }
    return name;
}

// Renames from over to. On Windows another program holding to open for a moment, to read it or
// to look at it, bars the rename: it is tried again for a while before it counts as failed.
bool MoveOver(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 200;
    constexpr DWORD kPauseMs = 10;
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(source.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            attempt == kAttempts) {
            SetErrnoFromLastError();
            return false;
        }
        ::Sleep(kPauseMs);
    }
}

// Where the rewrite lands is the path itself: the file layer follows no links on Windows, where
// players' banks are not reached through them.
bool ReplaceTarget(const std::string& target, std::string_view bytes) {
    const DWORD attributes = ::GetFileAttributesW(Wide(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsRegularFile(target)) {
        errno = EINVAL;
        return false;
    }
    std::string temporary;
    HANDLE made = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && made == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = target + kTemporaryInfix + RandomName();
        made = Open(temporary, GENERIC_WRITE, CREATE_NEW);
        if (made == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    FileHandle file(made);
    if (!file.valid()) return false;
    const bool written = WriteAll(file.get(), bytes) && Flush(file.get()) && file.Close();
    if (!written || !MoveOver(temporary, target)) {
        KeepingErrno([&] { ::DeleteFileW(Wide(temporary).c_str()); });
        return false;
    }
    return true;
}

bool SameFile(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

bool InfoOfPath(const std::string& path, FileInfo& info) {
    FileHandle file(Open(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    return file.valid() && InfoOf(file.get(), info);
}

}  // namespace

long long file_io_system::ReadAt(int descriptor, char* into, std::size_t room,
                                 std::size_t position) {
    return ReadAtHandle(HandleOf(descriptor), into, room, position);
}

bool IsRegularFile(const std::string& path) {
    FileInfo info;
    return InfoOfPath(path, info) && info.regular;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    FileInfo first;
    FileInfo second;
    return InfoOfPath(a, first) && InfoOfPath(b, second) && SameFile(first, second);
}

bool ReadWholeFile(const std::string& path, HugeArray<char>& bytes) {
    bytes.clear();
    FileHandle file(Open(path, GENERIC_READ, OPEN_EXISTING));
    FileInfo info;
    if (!file.valid() || !InfoOf(file.get(), info)) return false;
    if (!info.regular) {
        errno = info.folder ? EISDIR : EINVAL;
        return false;
    }
    return ReadToEnd(file.get(), static_cast<std::size_t>(info.size), bytes);
}

bool ReadAppendedFile(const std::string& path, HugeArray<char>& bytes) {
    bytes.clear();
    FileHandle file(Open(path, GENERIC_READ, OPEN_EXISTING));
    FileInfo info;
    if (!LockRegularFile(file, false, info) ||
        !ReadToEnd(file.get(), static_cast<std::size_t>(info.size), bytes)) {
        return false;
    }
    const auto finished = static_cast<std::size_t>(FinishedSize(path, info));
    if (finished < bytes.size()) bytes.resize_uninitialized(finished);
    return true;
}

AppendedFileReading::AppendedFileReading(const std::string& path) {
    FileHandle file(Open(path, GENERIC_READ, OPEN_EXISTING));
    FileInfo info;
    if (!LockRegularFile(file, false, info)) return;
    size_ = static_cast<std::size_t>(FinishedSize(path, info));
    descriptor_ = file.ReleaseAsDescriptor();
}

AppendedFileReading::~AppendedFileReading() {
    if (descriptor_ >= 0) ::_close(descriptor_);
}

std::string LockFilePath(const std::string& path) { return path + ".lock"; }

FileWriteLock::FileWriteLock(const std::string& path) : lockPath_(LockFilePath(path)) {
    // The writer before removes the lock file as it lets go; until its handle is closed the name
    // cannot be opened, which takes a moment.
    constexpr int kMostWaits = 5000;
    for (int wait = 0; wait < kMostWaits; ++wait) {
        FileHandle file(Open(lockPath_, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
        if (!file.valid()) {
            // Only a lock file being removed is waited for: until its remover's handle is
            // closed, even asking for its attributes is refused.
            const int reason = errno;
            const bool refused = ::GetLastError() == ERROR_ACCESS_DENIED;
            const bool removing =
                refused &&
                ::GetFileAttributesW(Wide(lockPath_).c_str()) == INVALID_FILE_ATTRIBUTES &&
                ::GetLastError() == ERROR_ACCESS_DENIED;
            if (!removing) {
                errno = reason;
                return;
            }
            ::Sleep(1);
            continue;
        }
        FileInfo locked;
        FileInfo named;
        if (!Lock(file.get(), true) || !InfoOf(file.get(), locked)) return;
        // The writer before may have removed the lock file after this opened it: lock the one
        // the name stands for now.
        if (InfoOfPath(lockPath_, named) && SameFile(locked, named)) {
            descriptor_ = file.ReleaseAsDescriptor();
            return;
        }
    }
    errno = EAGAIN;
}

FileWriteLock::~FileWriteLock() {
    if (descriptor_ < 0) return;
    // Removed while still locked, so that a writer waiting on it sees it gone and makes anew. A
    // file of that name with something in it is no lock file of ours: it stays.
    FileInfo locked;
    FileInfo named;
    if (InfoOf(HandleOf(descriptor_), locked) && locked.size == 0 && InfoOfPath(lockPath_, named) &&
        SameFile(locked, named)) {
        ::DeleteFileW(Wide(lockPath_).c_str());
    }
    ::_close(descriptor_);
}

AppendResult AppendToFile(const FileWriteLock& lock, const std::string& path, std::size_t oldSize,
                          std::size_t keep, std::string_view bytes) {
    if (!lock.IsHeld() || keep > oldSize) {
        errno = ENOLCK;
        return AppendResult::Failed;
    }
    RemoveStaleTemporaries(lock, path);
    FileHandle file(Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
    FileInfo info;
    if (!LockRegularFile(file, true, info)) return AppendResult::Failed;
    // Under the lock a note can only be one left by an append that was killed: its bytes go.
    const long long finished = FinishedSize(path, info);
    if (static_cast<std::size_t>(finished) != oldSize) return AppendResult::Changed;
    if (bytes.empty()) {
        if (finished < info.size && (!SetSize(file.get(), finished) || !Flush(file.get()))) {
            return AppendResult::Failed;
        }
        return file.Close() ? AppendResult::Appended : AppendResult::Failed;
    }
    // The bytes the caller cuts off are put back should the append fail.
    std::string cut(oldSize - keep, '\0');
    if (!cut.empty() && ReadAtHandle(file.get(), cut.data(), cut.size(), keep) !=
                            static_cast<long long>(cut.size())) {
        return AppendResult::Failed;
    }
    const auto kept = static_cast<long long>(keep);
    if (kept < info.size && (!SetSize(file.get(), kept) || !Flush(file.get()))) {
        return AppendResult::Failed;
    }
    const std::string notePath = AppendNotePath(path);
    const AppendNote note{info.device, info.inode, kept,
                          kept + static_cast<long long>(bytes.size())};
    if (!WriteNote(notePath, note)) return AppendResult::Failed;
    if (!SetSize(file.get(), kept) || !WriteAll(file.get(), bytes) || !Flush(file.get())) {
        // A full disk may have taken part of the bytes: back to whole records. The note stays
        // when that fails, so the next append or read still leaves the part out.
        KeepingErrno([&] {
            if (SetSize(file.get(), kept) && WriteAll(file.get(), cut) && Flush(file.get())) {
                ::DeleteFileW(Wide(notePath).c_str());
            }
        });
        return AppendResult::Failed;
    }
    ::DeleteFileW(Wide(notePath).c_str());
    return file.Close() ? AppendResult::Appended : AppendResult::Failed;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, SymbolicLinks) {
    return ReplaceTarget(path, bytes);
}

bool ReplaceFileAtomically(const FileWriteLock& lock, const std::string& path,
                           std::string_view bytes, SymbolicLinks) {
    if (!lock.IsHeld()) {
        errno = ENOLCK;
        return false;
    }
    RemoveStaleTemporaries(lock, path);
    return ReplaceTarget(path, bytes);
}

FileStamp StampFile(const std::string& path, SymbolicLinks links) {
    FileStamp stamp;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                        (links == SymbolicLinks::Replace ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    FileHandle file(Open(path, 0, OPEN_EXISTING, flags));
    FileInfo info;
    FILE_BASIC_INFO times{};
    if (!file.valid() || !InfoOf(file.get(), info) ||
        !Check(::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times))) {
        return stamp;
    }
    constexpr long long kNanoPerTick = 100;
    stamp.exists = true;
    stamp.regular = info.regular;
    stamp.folder = info.folder;
    stamp.link = (times.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                 links == SymbolicLinks::Replace;
    stamp.device = info.device;
    stamp.inode = info.inode;
    stamp.size = info.size;
    stamp.modified = times.LastWriteTime.QuadPart * kNanoPerTick;
    stamp.changed = times.ChangeTime.QuadPart * kNanoPerTick;
    return stamp;
}

}  // namespace vorn
