#pragma once
// CResumeSaveWriter: writes the resume slot off the frame thread. The frame
// thread hands over the file's bytes; a thread of its own writes them through
// the replace-by-rename road. Only the newest bytes matter: bytes handed over
// while an older file is being written replace any that still wait, so a
// slow disk costs pages of history in the file, never frames.
//
// The thread runs only while there is something to write and then ends by
// itself, so the process's wait for its threads at exit also waits for the
// last resume save. Flush waits for it explicitly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/smart_ptr.h"
#include "frame/thread.h"
#include "platform/file_system.h"

class CSaveFolder;

class CResumeSaveWriter {
public:
    // The write of the file `name` into the save folder taken at the hand-over
    // (null when none could be had). The slot write of the save manager
    // unless a test gives its own. LeftFolder: a link that leads out of the
    // save folder, said by it already.
    using WriteFunction = std::function<platform::WriteResult(const CSaveFolder* folder, const std::string& name,
                                                              const std::vector<std::uint8_t>& bytes)>;

    explicit CResumeSaveWriter(WriteFunction write = nullptr);
    CResumeSaveWriter(const CResumeSaveWriter&) = delete;
    CResumeSaveWriter& operator=(const CResumeSaveWriter&) = delete;
    // Flushes, then joins the thread.
    ~CResumeSaveWriter();

    // Hands over the bytes of the resume slot file, for the save folder of
    // the base folder as it is at the call; returns at once. Bytes
    // handed over earlier and not yet being written are dropped.
    void Hand(std::vector<std::uint8_t> bytes);
    // Returns once nothing is waiting or being written; at once when nothing
    // was handed over since.
    void Flush();
    // Files written and bytes dropped for newer ones, since the start.
    std::uint32_t GetWrittenCount();
    std::uint32_t GetDroppedCount();
    // Reports that the resume save could not be written, at most once a
    // minute: a full disk must neither go unnoticed nor flood the log.
    void ReportFailure();

private:
    class WriterThread : public CThread {
    public:
        explicit WriterThread(CResumeSaveWriter& owner) : owner_(owner) {}
        ~WriterThread() override { StopThread(); }
        void Run() override { owner_.WriteAll(); }

    private:
        CResumeSaveWriter& owner_;
    };

    // The thread's body: writes until nothing waits.
    void WriteAll();

    WriteFunction write_;
    CCriticalSection lock_;
    // Set whenever nothing waits or is being written.
    CEvent idle_;
    std::vector<std::uint8_t> pending_;
    std::shared_ptr<CSaveFolder> pendingFolder_;
    bool hasPending_ = false;
    // True from the hand-over that starts the thread until it finds nothing
    // left to write (under lock_).
    bool busy_ = false;
    std::uint32_t written_ = 0;
    std::uint32_t dropped_ = 0;
    bool reported_ = false;
    std::uint32_t lastReport_ = 0;
    WriterThread thread_{*this};
};

// The process's one resume save writer, made by its first user.
smart_ptr<CResumeSaveWriter> GetResumeSaveWriter();
