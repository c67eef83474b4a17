#pragma once
// Single-instance window locks shared by every process of one user. Each window of a
// class holds a shared advisory lock on a file named after the class for as long as it
// lives; another process finds "a window of that class" when it cannot take the file's
// exclusive lock. A file left behind by a crashed process holds no lock and so counts
// as absent.
#include <string>

namespace platform {

class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the class's shared lock in `folder`; false when the lock file cannot be
    // opened (the window then simply cannot be found by other processes).
    bool Acquire(const std::string& folder, const std::string& className);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // True when some open file (of any process, this one included) holds the class's lock.
    static bool IsHeld(const std::string& folder, const std::string& className);

    // $VINTREL_LOCK_DIR, else $XDG_RUNTIME_DIR, else /tmp.
    static std::string DefaultFolder();
    // The lock file of a class: "vintrel-<uid>-<class>.lock", the class name lower-cased
    // (class names compare without case) and reduced to letters, digits, '-' and '_'.
    static std::string PathFor(const std::string& folder, const std::string& className);

  private:
    int fd_ = -1;
};

}  // namespace platform
