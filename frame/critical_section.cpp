#include "frame/critical_section.h"

#include "frame/exceptions.h"
#include "platform/diagnostics.h"
#include "platform/thread.h"

CCriticalSection::~CCriticalSection() {
    const std::int32_t count = count_;
    if (count == 0) return;
    platform::ReportError(
        CRuntimeException("CCriticalSectionをEnterした回数だけLeaveしないまま終了している").getMessage());
    // A mutex must not be destroyed while locked; give back what this
    // thread still holds.
    if (owner_ == platform::CurrentThreadId())
        for (std::int32_t i = 0; i < count; ++i) mutex_.unlock();
}

void CCriticalSection::Enter() {
    mutex_.lock();
    owner_ = platform::CurrentThreadId();
    ++count_;
}

void CCriticalSection::Leave() {
    // Only the owner may touch the count; a thread that does not hold the
    // section reads a count it does not own, so test ownership first.
    if (count_ == 0 || owner_ != platform::CurrentThreadId())
        throw CRuntimeException("CCriticalSectionをEnterしていないのにLeaveしている");
    if (--count_ == 0) owner_ = 0xFFFFFFFFu;
    mutex_.unlock();
}

bool CCriticalSection::IsLockedByCurrentThread() { return owner_ == platform::CurrentThreadId(); }
