#pragma once
// The single-instance lock: a named lock held for the life of a process, and a
// local socket beside it on which a later process asks the holder to bring its
// window to the front. Names are Shift-JIS bytes of any length; two processes
// that use the same name share the lock.

#include <string>
#include <string_view>
#include <thread>

namespace platform {

// The full path of the running executable (Shift-JIS).
std::string ExecutablePath();

class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock named `name` (releasing one held before); with `wait`,
    // waits until the holder lets it go. While it is held, raise requests for
    // that name reach RequestWindowRaise(), from the moment the process first
    // asks for the raise count (StartRaiseListeners); until then they wait in
    // the lock's queue. The lock file goes with the release, so ended runs
    // leave nothing behind.
    Result Acquire(std::string_view name, bool wait = false);
    void Release();
    bool IsHeld() const { return lockFd_ >= 0; }

private:
    friend void StartRaiseListeners();
    void Listen();

    int lockFd_ = -1;
    std::string lockPath_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::string socketPath_;
    std::thread listener_;
};

// Starts taking the raise requests of the locks this process holds, each on a
// thread of its own. RaiseRequestCount() calls it, so requests are taken once
// a window asks for them: the process has no second thread before its window
// system starts, and while a process has only one thread, the C library skips
// the locking of every stream operation, a good part of the time the window
// system's start spends reading its keyboard tables.
void StartRaiseListeners();

// Asks the process that holds the lock `name` to raise its window. True when
// the request was delivered.
bool AskHolderToRaise(std::string_view name);

}  // namespace platform
