#pragma once
// CSaveFileWriter: writes one file of the save folder off the frame thread.
// The frame thread hands over the file's bytes; a thread of its own writes
// them (by default through the replace-by-rename road, so a file is either
// the old one or the new one whole, whenever the process dies). Only the
// newest bytes matter: bytes handed over while older ones wait replace
// them, so a slow disk costs versions of the file, never frames.
//
// The thread is made by the first hand-over and kept: a hand-over only
// leaves the bytes and wakes it, and never waits for the disk or for a
// thread to start. Bytes handed over faster than the writer's interval
// apart are written as the newest of them once that time since the last
// write is up, not one file and two disk flushes each. A flush, and the
// writer's end, write what waits at once: what was handed over last is on
// disk when the game ends. The thread ends when the process stops its
// threads, after writing what waits, or with the writer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/thread.h"
#include "platform/file_system.h"

class CSaveFolder;

class CSaveFileWriter {
public:
    // The write of the file `name` into the save folder taken at the hand-over
    // (null when none could be had). LeftFolder: a link that leads out of
    // the save folder, said by it already.
    using WriteFunction = std::function<platform::WriteResult(const CSaveFolder* folder, const std::string& name,
                                                              const std::vector<std::uint8_t>& bytes)>;
    // The line that says a write failed (given the write's result); null
    // when the owner says it instead.
    using DescribeFunction = std::function<std::string(platform::WriteResult result)>;

    // The least time between two reports of failures.
    static constexpr std::uint32_t kReportIntervalMs = 60000;

    // Writes the file `name` with `write` (the save folder's WriteFile when
    // null), at least `minIntervalMs` from the start of one write to the
    // start of the next unless a flush asks for the bytes at once.
    CSaveFileWriter(std::string name, std::uint32_t minIntervalMs, WriteFunction write, DescribeFunction describe);
    CSaveFileWriter(const CSaveFileWriter&) = delete;
    CSaveFileWriter& operator=(const CSaveFileWriter&) = delete;
    // Flushes, then ends and joins the thread.
    ~CSaveFileWriter();

    // Hands over the file's bytes, for the save folder of the base folder as
    // it is at the call; returns at once. Bytes handed over earlier and not
    // yet being written are dropped.
    void Hand(std::vector<std::uint8_t> bytes);
    // Has what waits written now and returns once nothing is waiting or
    // being written; at once when nothing was handed over since.
    void Flush();
    // Files written and bytes dropped for newer ones, since the start.
    std::uint32_t GetWrittenCount();
    std::uint32_t GetDroppedCount();
    // The result of the last write that ended (Done before any).
    platform::WriteResult GetLastResult();
    // True once after the newest bytes handed over could not be written
    // (nothing newer waits): the caller may hand them over again later.
    bool TakeFailure();
    // Reports that the file could not be written, at most once a minute: a
    // full disk must neither go unnoticed nor flood the log.
    void ReportFailure(platform::WriteResult result);

private:
    class WriterThread : public CThread {
    public:
        explicit WriterThread(CSaveFileWriter& owner) : owner_(owner) {}
        ~WriterThread() override { StopThread(); }
        void Run() override { owner_.WriteAll(); }
        // A stop request (the writer's end, or the process stopping its
        // threads) wakes the thread to write what waits and end.
        void Stop() override {
            CThread::Stop();
            owner_.wake_.SetEvent();
        }

    private:
        CSaveFileWriter& owner_;
    };

    // The thread's body: writes what is handed over until it is stopped.
    void WriteAll();
    // Takes the bytes that wait, if any, and writes them on the calling
    // thread. Lock not held.
    void WriteWaiting();

    const std::string name_;
    const std::uint32_t minIntervalMs_;
    WriteFunction write_;
    DescribeFunction describe_;
    CCriticalSection lock_;
    // Wakes the thread: bytes handed over, a flush, a stop.
    CEvent wake_;
    // Set whenever nothing waits or is being written.
    CEvent idle_;
    std::vector<std::uint8_t> pending_;
    std::shared_ptr<CSaveFolder> pendingFolder_;
    bool hasPending_ = false;
    // A write in hand (under lock_).
    bool writing_ = false;
    // The thread was started and has not ended (under lock_).
    bool threadUp_ = false;
    // Flushes waiting: what waits is written without the interval.
    int flushes_ = 0;
    // The clock at the start of the last write, once there was one.
    std::uint32_t lastWrite_ = 0;
    bool wroteBefore_ = false;
    std::uint32_t written_ = 0;
    std::uint32_t dropped_ = 0;
    platform::WriteResult lastResult_ = platform::WriteResult::Done;
    bool failed_ = false;
    bool reported_ = false;
    std::uint32_t lastReport_ = 0;
    WriterThread thread_{*this};
};
