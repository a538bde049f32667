#pragma once
// Only one copy of the program runs: the first takes a lock named after its
// executable's path and holds it for its whole life; a later copy started
// from the same path finds the lock taken, asks the first copy to bring its
// window to the front, and ends.

#include <string>

#include "platform/instance_lock.h"

class IMutex {
public:
    // 0 the lock is now ours; 1 another process holds it; 2 it cannot be made.
    virtual int Open(const std::string& name) = 0;
    // Waits, without limit, until the lock opened by name is ours; 0 then.
    virtual int Wait() = 0;
    virtual void Release() = 0;
    virtual ~IMutex() = default;
};

class CMutex : public IMutex {
public:
    int Open(const std::string& name) override;
    // 0 when the lock is ours (at once if it was), 2 when it cannot be taken,
    // 1 when no name was opened.
    int Wait() override;
    void Release() override;
    ~CMutex() override;

    bool IsHeld() const { return lock_.IsHeld(); }

private:
    platform::InstanceLock lock_;
    std::string name_;
    bool opened_ = false;
};

// True when this process may run (it holds the lock now); false when another
// instance runs, after asking it to come to the front. An empty name means
// the executable's path as an object name. `raised`, when given, tells
// whether the request to come to the front was delivered.
bool IsMultiInstance(CMutex& mutex, const std::string& name, bool* raised = nullptr);

// The executable's full path (Shift-JIS).
std::string GetModuleFilePath();
// The path with every byte 0x5C ("\") replaced by "?", byte by byte.
std::string GetModuleFilePathAsObjectName();
std::string PathAsObjectName(const std::string& path);

class CProcessList {
public:
    // Asks the instance of the program at `path` to bring its window to the
    // front: 0 when the request was delivered, 1 when nobody took it.
    int ActivateWindowOf(const std::string& path);
};
