#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// Opens the lock file without following links and only when this user owns it, so a
// file planted in a shared folder by someone else can neither be used nor block us.
int OpenLockFile(const std::string& folder, const std::string& className, bool create) {
    const std::string path = InstanceLock::PathFor(folder, className);
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int FlockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& folder, const std::string& className) {
    Release();
    int fd = OpenLockFile(folder, className, true);
    if (fd < 0) return false;
    // A prober holds the exclusive lock only for an instant, so waiting is safe.
    if (FlockRetrying(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor drops the lock
        fd_ = -1;
    }
}

bool InstanceLock::IsHeld(const std::string& folder, const std::string& className) {
    int fd = OpenLockFile(folder, className, false);  // no file: nobody holds it
    if (fd < 0) return false;
    const bool held = FlockRetrying(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::string InstanceLock::DefaultFolder() {
    for (const char* name : {"VINTREL_LOCK_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "/tmp";
}

std::string InstanceLock::PathFor(const std::string& folder, const std::string& className) {
    std::string key;
    for (unsigned char c : className) {
        key += (std::isalnum(c) || c == '-' || c == '_') ? char(std::tolower(c)) : '_';
    }
    return folder + "/vintrel-" + std::to_string(::getuid()) + "-" + key + ".lock";
}

}  // namespace platform
