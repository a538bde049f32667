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
    {
        CCriticalLock lock(&lock_);
        if (hasPending_) ++dropped_;
        pending_ = std::move(bytes);
        pendingFolder_ = std::move(folder);
        hasPending_ = true;
        // A running writer takes the bytes when it is done with the file in
        // hand; it looks again under this lock before it ends.
        if (busy_) return;
        busy_ = true;
        idle_.ResetEvent();
    }
    // Only the caller that set busy_ gets here: the last run has left WriteAll
    // and Start joins what remains of it.
    if (thread_.Start() != 0) {
        // No thread to be had: the write happens here rather than not at all.
        WriteAll();
    }
}

void CResumeSaveWriter::WriteAll() {
    for (;;) {
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<CSaveFolder> folder;
        {
            CCriticalLock lock(&lock_);
            if (!hasPending_) {
                busy_ = false;
                idle_.SetEvent();
                return;
            }
            bytes.swap(pending_);
            folder.swap(pendingFolder_);
            hasPending_ = false;
        }
        const platform::WriteResult result = write_(folder.get(), CSaveManager::SlotName(-1), bytes);
        if (result == platform::WriteResult::Done) {
            CCriticalLock lock(&lock_);
            ++written_;
        } else if (result != platform::WriteResult::LeftFolder) {
            ReportFailure();
        }
    }
}

void CResumeSaveWriter::Flush() {
    for (;;) {
        {
            CCriticalLock lock(&lock_);
            if (!busy_) {
                // The event wakes one waiter: pass it on to any other flush.
                idle_.SetEvent();
                return;
            }
        }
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
