#include "game/menus/resume_save_writer.h"

#include <utility>

#include "frame/thread_manager.h"
#include "game/menus/save_manager.h"
#include "game/shell/save_folder.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace {

constexpr std::uint32_t kReportInterval = 60000;

}  // namespace

namespace {

platform::WriteResult WriteIntoFolder(const CSaveFolder* folder, const std::string& name,
                                      const std::vector<std::uint8_t>& bytes) {
    return folder ? CSaveManager::WriteSlotFile(*folder, name, bytes) : platform::WriteResult::NotCreated;
}

}  // namespace

CResumeSaveWriter::CResumeSaveWriter(WriteFunction write)
    : write_(write ? std::move(write) : WriteFunction(&WriteIntoFolder)) {}

CResumeSaveWriter::~CResumeSaveWriter() {
    Flush();
    thread_.StopThread();
}

void CResumeSaveWriter::Hand(std::vector<std::uint8_t> bytes) {
    std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(true);
    bool start = false;
    {
        CCriticalLock lock(&lock_);
        if (hasPending_) ++dropped_;
        pending_ = std::move(bytes);
        pendingFolder_ = std::move(folder);
        hasPending_ = true;
        idle_.ResetEvent();
        start = !threadUp_;
        threadUp_ = true;
    }
    // Only the first hand-over, or the first after the thread was stopped,
    // starts it; Start joins what remains of an ended run.
    if (start && thread_.Start() != 0) {
        {
            CCriticalLock lock(&lock_);
            threadUp_ = false;
        }
        // No thread to be had: the write happens here rather than not at all.
        WriteWaiting();
        return;
    }
    wake_.SetEvent();
}

void CResumeSaveWriter::WriteAll() {
    for (;;) {
        std::uint32_t wait = kInfinite;
        {
            CCriticalLock lock(&lock_);
            const bool stopping = !thread_.IsRunning();
            if (!hasPending_) {
                idle_.SetEvent();
                if (stopping) {
                    threadUp_ = false;
                    return;
                }
            } else if (stopping || flushes_ > 0 || !wroteBefore_) {
                wait = 0;
            } else {
                const std::uint32_t since = platform::NowMs() - lastWrite_;
                wait = since >= kMinIntervalMs ? 0 : kMinIntervalMs - since;
            }
        }
        if (wait == 0)
            WriteWaiting();
        else
            wake_.Wait(wait);
    }
}

void CResumeSaveWriter::WriteWaiting() {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<CSaveFolder> folder;
    {
        CCriticalLock lock(&lock_);
        if (!hasPending_) return;
        bytes.swap(pending_);
        folder.swap(pendingFolder_);
        hasPending_ = false;
        writing_ = true;
        lastWrite_ = platform::NowMs();
        wroteBefore_ = true;
    }
    const platform::WriteResult result = write_(folder.get(), CSaveManager::SlotName(-1), bytes);
    const bool written = result == platform::WriteResult::Done;
    if (!written && result != platform::WriteResult::LeftFolder) ReportFailure();
    CCriticalLock lock(&lock_);
    writing_ = false;
    if (written) ++written_;
    if (!hasPending_) idle_.SetEvent();
}

void CResumeSaveWriter::Flush() {
    bool asked = false;
    for (;;) {
        bool writeHere = false;
        {
            CCriticalLock lock(&lock_);
            if (!hasPending_ && !writing_) {
                if (asked) --flushes_;
                // The event wakes one waiter: pass it on to any other flush.
                idle_.SetEvent();
                return;
            }
            if (!asked) ++flushes_;
            asked = true;
            // Without a thread (none could be had) the bytes are written here.
            writeHere = !threadUp_ && hasPending_;
        }
        if (writeHere) {
            WriteWaiting();
            continue;
        }
        wake_.SetEvent();
        // The time limit only guards against a signal another flush took;
        // the state is looked at again either way.
        idle_.Wait(100);
    }
}

std::uint32_t CResumeSaveWriter::GetWrittenCount() {
    CCriticalLock lock(&lock_);
    return written_;
}

std::uint32_t CResumeSaveWriter::GetDroppedCount() {
    CCriticalLock lock(&lock_);
    return dropped_;
}

void CResumeSaveWriter::ReportFailure() {
    CCriticalLock lock(&lock_);
    const std::uint32_t now = platform::NowMs();
    if (reported_ && now - lastReport_ < kReportInterval) return;
    reported_ = true;
    lastReport_ = now;
    platform::ReportError("the resume save (save/save-1.sav) could not be written; play goes on");
}

smart_ptr<CResumeSaveWriter> GetResumeSaveWriter() {
    // The writer's last thread reports its end to the thread manager: the
    // manager is made first so that it is released after the writer, which
    // joins that thread.
    CThreadManager::GetInstance();
    static smart_ptr<CResumeSaveWriter> holder;
    if (!holder) holder.AddNew();
    return holder;
}
