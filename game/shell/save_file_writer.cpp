#include "game/shell/save_file_writer.h"

#include <utility>

#include "game/shell/save_folder.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace {

platform::WriteResult WriteIntoFolder(const CSaveFolder* folder, const std::string& name,
                                      const std::vector<std::uint8_t>& bytes) {
    // A new file, then the rename and the folder flushed, in the folder held.
    return folder ? folder->WriteFile(name, bytes.data(), bytes.size()) : platform::WriteResult::NotCreated;
}

}  // namespace

CSaveFileWriter::CSaveFileWriter(std::string name, std::uint32_t minIntervalMs, WriteFunction write,
                                 DescribeFunction describe)
    : name_(std::move(name)),
      minIntervalMs_(minIntervalMs),
      write_(write ? std::move(write) : WriteFunction(&WriteIntoFolder)),
      describe_(std::move(describe)) {}

CSaveFileWriter::~CSaveFileWriter() {
    Flush();
    thread_.StopThread();
}

void CSaveFileWriter::Hand(std::vector<std::uint8_t> bytes) {
    std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(true);
    bool start = false;
    {
        CCriticalLock lock(&lock_);
        if (hasPending_) ++dropped_;
        // These bytes are the newest: their write decides.
        failed_ = false;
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

void CSaveFileWriter::WriteAll() {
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
                wait = since >= minIntervalMs_ ? 0 : minIntervalMs_ - since;
            }
        }
        if (wait == 0)
            WriteWaiting();
        else
            wake_.Wait(wait);
    }
}

void CSaveFileWriter::WriteWaiting() {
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
    const platform::WriteResult result = write_(folder.get(), name_, bytes);
    const bool written = result == platform::WriteResult::Done;
    if (!written && result != platform::WriteResult::LeftFolder) ReportFailure(result);
    CCriticalLock lock(&lock_);
    writing_ = false;
    lastResult_ = result;
    // Bytes handed over meanwhile are newer: their write decides.
    failed_ = !written && !hasPending_;
    if (written) ++written_;
    if (!hasPending_) idle_.SetEvent();
}

void CSaveFileWriter::Flush() {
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

std::uint32_t CSaveFileWriter::GetWrittenCount() {
    CCriticalLock lock(&lock_);
    return written_;
}

std::uint32_t CSaveFileWriter::GetDroppedCount() {
    CCriticalLock lock(&lock_);
    return dropped_;
}

platform::WriteResult CSaveFileWriter::GetLastResult() {
    CCriticalLock lock(&lock_);
    return lastResult_;
}

bool CSaveFileWriter::TakeFailure() {
    CCriticalLock lock(&lock_);
    return std::exchange(failed_, false);
}

void CSaveFileWriter::ReportFailure(platform::WriteResult result) {
    if (!describe_) return;
    {
        CCriticalLock lock(&lock_);
        const std::uint32_t now = platform::NowMs();
        if (reported_ && now - lastReport_ < kReportIntervalMs) return;
        reported_ = true;
        lastReport_ = now;
    }
    platform::ReportError(describe_(result));
}
