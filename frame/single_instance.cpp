/*
 * Lets one process per lock name run. IsMultiInstance tries the lock through CMutex::Open, which
 * reports the platform lock's outcome as a number; on any nonzero result it asks the holder to
 * raise its window and returns false.
 */
#include "frame/single_instance.h"

#include <algorithm>

using Result = platform::InstanceLock::Result;

int CMutex::Open(const std::string& name) {
    // Gives up an earlier name first, so one CMutex never holds two locks.
    Release();
    name_ = name;
    // Set whatever the attempt brings, so after a result of 1 or 2 Wait can still try the same
    // name.
    opened_ = true;
    switch (lock_.Acquire(name)) {
        case Result::Acquired: return 0;
        case Result::HeldElsewhere: return 1;
        case Result::Failed: break;
    }
    return 2;
}

int CMutex::Wait() {
    if (lock_.IsHeld()) return 0;
    if (!opened_) return 1;
    return lock_.Acquire(name_, /*wait=*/true) == Result::Acquired ? 0 : 2;
}

void CMutex::Release() {
    lock_.Release();
    opened_ = false;
}

CMutex::~CMutex() { Release(); }

std::string GetModuleFilePath() { return platform::ExecutablePath(); }

std::string PathAsObjectName(const std::string& path) {
    std::string name = path;
    // Byte by byte, like the name rule always was: a Shift-JIS second byte 0x5C changes too.
    std::replace(name.begin(), name.end(), '\\', '?');
    return name;
}

std::string GetModuleFilePathAsObjectName() { return PathAsObjectName(GetModuleFilePath()); }

bool IsMultiInstance(CMutex& mutex, const std::string& name, bool* raised) {
    const std::string lockName = name.empty() ? GetModuleFilePathAsObjectName() : name;
    if (mutex.Open(lockName) == 0) return true;
    const int result = CProcessList().ActivateWindowOf(GetModuleFilePath());
    // Written only on the refusing path; the caller's variable keeps its value when the lock was
    // won.
    if (raised) *raised = result == 0;
    return false;
}

int CProcessList::ActivateWindowOf(const std::string& path) {
    return platform::AskHolderToRaise(PathAsObjectName(path)) ? 0 : 1;
}
