/*
 * Wraps a POSIX file descriptor in an object that keeps the program's path and maps it anew for
 * each call that needs a name. Open and Create share OpenFor, Read and Write share the Transfer
 * loop, and the size and date calls go through WithOpenFile, which opens a closed file just for
 * the call. Failed system calls are turned into engine codes from errno, so errno has to be read
 * before another call can change it. The descriptor is valid only while open_ is set, and the
 * calls that work on it directly test that flag first.
 */
#include "engine/resources/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/CallerBuffer.h"
#include "platform/PathMap.h"

// Several system errors share one engine code, so a caller cannot tell, say, a read-only file
// system from missing permission. Errors without a group of their own become kErrFileIo.
i16 FileErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return kErrFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kErrFileAccess;
        case EBADF:
            return kErrFileNotOpen;
        case EINVAL:
        case ENAMETOOLONG:
            return kErrFileBadName;
        case EEXIST:
            return kErrFileExists;
        case ENOSPC:
        case EDQUOT:
            return kErrDiskFull;
        default:  // ENOTDIR among them
            return kErrFileIo;
    }
}

namespace {

i16 LastError() { return FileErrorFromErrno(errno); }

int OpenFlags(u8 mode) {
    switch (mode) {
        case File::kReadWrite:
            return O_RDWR;
        case File::kWrite:
            return O_WRONLY;
        default:
            return O_RDONLY;
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Makes each folder on the way to the mapped path that does not exist yet. Failures
// are left to the file creation that follows, which reports them.
void MakeFolders(const std::string& mapped) {
    // Leading slashes are skipped so that the root is not taken for an empty folder name. The last
    // part has no slash after it and is left for the file: "a/b/c.dat" makes "a" and then "a/b",
    // parents first.
    size_t i = 0;
    while (i < mapped.size() && mapped[i] == '/') ++i;
    for (; i < mapped.size(); ++i) {
        if (mapped[i] != '/') continue;
        std::string folder = mapped.substr(0, i);
        struct stat info;
        if (stat(folder.c_str(), &info) != 0) mkdir(folder.c_str(), 0777);
    }
}

// The tm struct counts years from 1900 and months from 0, so 124 and 0 stand for January 2024.
void FillDate(time_t when, FileDate& date) {
    struct tm t;
    gmtime_r(&when, &t);
    date.hour = u8(t.tm_hour);
    date.minute = u8(t.tm_min);
    date.second = u8(t.tm_sec);
    date.year = u16(t.tm_year + 1900);
    date.month = u8(t.tm_mon + 1);
    date.day = u8(t.tm_mday);
    date.dayOfWeek = u8(t.tm_wday);
}

// Moves bytes with read or write until count moved, the file ended or a call failed.
template <class Op>
i16 Transfer(Op op, u32 count, u32* done) {
    // One system call may move fewer bytes than asked, so op is called again with the offset
    // reached and the count still left.
    u32 moved = 0;
    while (moved < count) {
        ssize_t n = op(moved, count - moved);
        if (n < 0) {
            // A signal interrupted the call before it moved anything, so the same request is
            // repeated.
            if (errno == EINTR) continue;
            if (done) *done = moved;
            // The handle is open, so a refused handle means the mode forbids the transfer.
            return errno == EBADF ? kErrFileAccess : LastError();
        }
        // For a read, 0 means the end of the file; the bytes so far are kept and the call reports
        // a short transfer.
        if (n == 0) break;
        moved += u32(n);
    }
    if (done) *done = moved;
    return moved < count ? kErrShortTransfer : 0;
}

}  // namespace

File::File(const char* path) : path_(path ? path : "") {}

File::~File() {
    if (open_) ::close(fd_);
}

i16 File::OpenFor(u8 mode, bool create) {
    std::string mapped = platform::MapPath(path_);
    if (create) MakeFolders(mapped);
    // O_EXCL makes creation fail with EEXIST when the path is taken, so Create never empties an
    // existing file. O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = OpenFlags(mode) | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    int fd = ::open(mapped.c_str(), flags, 0666);
    if (fd < 0) return LastError();
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // A folder is not a file to open, as on the original platform.
        i16 error = S_ISDIR(info.st_mode) ? kErrFileAccess : LastError();
        ::close(fd);
        return error;
    }
    // Set only after every check has passed, so a failed open leaves the object closed.
    fd_ = fd;
    open_ = 1;
    return 0;
}

i16 File::Open(u8 mode) {
    if (open_) return 0;
    return OpenFor(mode, false);
}

i16 File::Close() {
    if (!open_) return kErrFileNotOpen;
    // An interrupted close counts as done: Linux has released the descriptor by then, and a second
    // close could hit a number already given to another file.
    if (::close(fd_) != 0 && errno != EINTR) return LastError();
    open_ = 0;
    fd_ = -1;
    return 0;
}

i16 File::Create(u8 mode, u32, u32) {
    // An object that is already open cannot make a new file; it is refused before the disk is
    // touched.
    if (open_) return kErrFileExists;
    return OpenFor(mode, true);
}

bool File::Exists() {
    if (open_) return true;
    struct stat info;
    return stat(platform::MapPath(path_).c_str(), &info) == 0;
}

i16 File::Read(void* buffer, u32 count, u32* done) {
    if (done) *done = 0;
    if (!open_) return kErrFileNotOpen;
    u8* out = static_cast<u8*>(buffer);
    return Transfer([&](u32 at, u32 n) { return ::read(fd_, out + at, n); }, count, done);
}

i16 File::Write(const void* buffer, u32 count, u32* done) {
    if (done) *done = 0;
    if (!open_) return kErrFileNotOpen;
    const u8* in = static_cast<const u8*>(buffer);
    return Transfer([&](u32 at, u32 n) { return ::write(fd_, in + at, n); }, count, done);
}

i16 File::WriteByte(u8 value) { return Write(&value, 1); }

i16 File::WriteString(const char* text) { return Write(text, u32(std::strlen(text))); }

// The stored path changes only after the move has succeeded. An open descriptor refers to the file
// rather than its name, so it needs no reopening. As rename works on POSIX systems, an existing
// file at the new path is replaced.
i16 File::Rename(const char* newPath) {
    std::string from = platform::MapPath(path_);
    std::string to = platform::MapPath(newPath);
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    path_ = newPath;
    return 0;
}

i16 File::Delete() {
    if (open_) {
        if (i16 error = Close()) return error;
    }
    if (::unlink(platform::MapPath(path_).c_str()) != 0) return LastError();
    return 0;
}

i16 File::GetPosition(u32& position) {
    if (!open_) return kErrFileNotOpen;
    // A seek of 0 from the current place reports the position without moving it.
    off_t at = lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return LastError();
    position = u32(at);
    return 0;
}

i16 File::SetPosition(i32 offset, u8 origin) {
    if (!open_) return kErrFileNotOpen;
    int whence = origin == kFromCurrent ? SEEK_CUR : origin == kFromEnd ? SEEK_END : SEEK_SET;
    if (lseek(fd_, offset, whence) < 0) return LastError();
    return 0;
}

// Runs action on an open descriptor. A file that was already open keeps its mode and stays open;
// otherwise it is opened in the given mode and closed again even when action fails. The action's
// error takes precedence over one from closing, as it came first.
template <class F>
i16 File::WithOpenFile(u8 mode, F&& action) {
    if (open_) return action();
    if (i16 error = Open(mode)) return error;
    i16 result = action();
    i16 closed = Close();
    return result ? result : closed;
}

i16 File::GetSize(u32& size) {
    return WithOpenFile(kRead, [&]() -> i16 {
        struct stat info;
        if (fstat(fd_, &info) != 0) return LastError();
        // A size above 4294967295 is reported as an error, since the cast would cut it to a wrong
        // smaller value.
        if (info.st_size > off_t(0xFFFFFFFFu)) return kErrFileIo;
        size = u32(info.st_size);
        return 0;
    });
}

i16 File::SetSize(u32 size) {
    // The position is left where it was, as the original's seek-cut-seek-back did.
    return WithOpenFile(kReadWrite, [&]() -> i16 {
        // Growing the file this way fills the new part with zero bytes.
        if (ftruncate(fd_, off_t(size)) != 0) return LastError();
        return 0;
    });
}

i16 File::Sync() {
    if (!open_) return kErrFileNotOpen;
    if (fsync(fd_) != 0) return LastError();
    return 0;
}

i16 SyncFolderOf(const char* path) {
    std::string mapped = platform::MapPath(path ? path : "");
    size_t slash = mapped.rfind('/');
    // "save/a.dat" gives "save", "/a.dat" gives "/" and "a.dat" gives the current folder. The root
    // needs its own case because cutting at position 0 would leave no name.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mapped.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    i16 result = 0;
    // The error is fetched before the close below, which could overwrite errno.
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) result = LastError();
    ::close(fd);
    return result;
}

i16 File::GetPath(char* buffer, u32 bufferSize) {
    CopyToCallerBuffer(buffer, bufferSize, path_.data(), path_.size());
    return 0;
}

i16 File::GetName(char* buffer, u32 bufferSize) {
    size_t start = 0;
    // Each separator or colon moves the start past it, so the last one decides: "Data\Demo.dat"
    // gives "Demo.dat". A path that ends in a separator gives an empty name.
    for (size_t i = 0; i < path_.size(); ++i) {
        if (IsSeparator(path_[i]) || path_[i] == ':') start = i + 1;
    }
    CopyToCallerBuffer(buffer, bufferSize, path_.data() + start, path_.size() - start);
    return 0;
}

i16 File::GetDate(FileDate& date, bool creation) {
    return WithOpenFile(kRead, [&]() -> i16 {
        time_t when = 0;
#ifdef STATX_BTIME
        struct statx info;
        if (statx(fd_, "", AT_EMPTY_PATH, STATX_MTIME | STATX_BTIME, &info) != 0) return LastError();
        // The returned mask tells whether the file system supplied a birth time; without that bit
        // the field must not be used.
        when =
            creation && (info.stx_mask & STATX_BTIME) ? time_t(info.stx_btime.tv_sec) : time_t(info.stx_mtime.tv_sec);
#else
        struct stat info;
        if (fstat(fd_, &info) != 0) return LastError();
        // Without statx there is no birth time to ask for, so both date queries give the
        // modification time.
        when = info.st_mtime;
        (void)creation;
#endif
        FillDate(when, date);
        return 0;
    });
}

i16 File::GetModificationDate(FileDate& date) { return GetDate(date, false); }

i16 File::GetCreationDate(FileDate& date) { return GetDate(date, true); }
