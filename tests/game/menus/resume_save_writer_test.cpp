// The resume save writer: the newest bytes win over any still waiting, a
// flush waits for the file and returns at once when nothing waits, a failed
// write is reported once however often it fails, and the writer's end does
// not lose what was handed over.
#include "game/menus/resume_save_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "frame/event.h"
#include "frame/thread_manager.h"
#include "game/menus/save_manager.h"
#include "platform/clock.h"
#include "platform/headless/frame_clock.h"
#include "tests/frame/file_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ResumeSaveWriter : public ::testing::Test {
protected:
    ScratchFolder folder;
    CSaveManager manager;

    // The resume slot's bytes for a record with the given serial.
    Bytes Encoded(std::uint32_t serial) {
        smart_ptr<SaveSlotRecord> record;
        record.AddNew();
        record->serial = serial;
        record->state.textPosition = static_cast<std::int32_t>(serial) * 10;
        record->stateListA.push_back(record->state);
        Bytes bytes;
        EXPECT_TRUE(manager.EncodeSlot(-1, record, bytes));
        return bytes;
    }
};

TEST_F(ResumeSaveWriter, RecordsHandedOverQuicklyLeaveTheLastInTheFile) {
    CResumeSaveWriter writer;
    for (std::uint32_t serial = 1; serial <= 30; ++serial) writer.Hand(Encoded(serial));
    writer.Flush();
    const smart_ptr<SaveSlotRecord> slot = manager.ReadSlot(-1);
    ASSERT_TRUE(manager.IsSlotUsed(slot));
    EXPECT_EQ(slot->serial, 30u);
    EXPECT_EQ(slot->state.textPosition, 300);
    ASSERT_EQ(slot->stateListA.size(), 1u);
    EXPECT_EQ(writer.GetWrittenCount() + writer.GetDroppedCount(), 30u);
    EXPECT_EQ(folder.List("save"), std::vector<std::string>{"save-1.sav"}) << "no new file is left behind";
}

// A write held open while three more records arrive: only the newest of them
// is written after it.
TEST_F(ResumeSaveWriter, ARecordHandedOverDuringAWriteReplacesTheWaitingOne) {
    CEvent writing, release;
    std::vector<Bytes> written;
    std::atomic<bool> first{true};
    CResumeSaveWriter writer([&](const CSaveFolder*, const std::string&, const Bytes& bytes) {
        if (first.exchange(false)) {
            writing.SetEvent();
            release.Wait(kInfinite);
        }
        written.push_back(bytes);
        return platform::WriteResult::Done;
    });
    writer.Hand(Bytes{1});
    ASSERT_EQ(writing.Wait(5000), 0) << "the first write never started";
    writer.Hand(Bytes{2});
    writer.Hand(Bytes{3});
    writer.Hand(Bytes{4});
    release.SetEvent();
    writer.Flush();
    EXPECT_EQ(written, (std::vector<Bytes>{Bytes{1}, Bytes{4}}));
    EXPECT_EQ(writer.GetWrittenCount(), 2u);
    EXPECT_EQ(writer.GetDroppedCount(), 2u);
}

// The flush is only as long as the write in hand: while it lasts the flush
// waits, and with nothing handed over it does not wait at all.
TEST_F(ResumeSaveWriter, FlushWaitsForTheWriteInHandAndNoLonger) {
    CEvent writing, release;
    std::atomic<int> writes{0};
    CResumeSaveWriter writer([&](const CSaveFolder*, const std::string&, const Bytes&) {
        writing.SetEvent();
        release.Wait(kInfinite);
        ++writes;
        return platform::WriteResult::Done;
    });
    // On the frame clock with this thread driving it and never moving it on,
    // a timed wait on any other thread never ends: a flush there that waited
    // at all would not come back (however busy the machine, a flush that
    // does not wait always does).
    struct DrivenFrameClock {
        DrivenFrameClock() {
            platform::InstallClock(&platform::FrameClock::Instance());
            platform::FrameClock::Instance().BindDriver();
        }
        ~DrivenFrameClock() {
            platform::FrameClock::Instance().ReleaseDriver();
            platform::InstallClock(nullptr);
        }
    } driven;
    const auto flushElsewhere = [&] { std::thread([&] { writer.Flush(); }).join(); };
    flushElsewhere();

    writer.Hand(Bytes{7});
    ASSERT_EQ(writing.Wait(60000), 0);
    std::atomic<bool> flushed{false};
    CEvent flushDone;
    struct Flusher : CThread {
        CResumeSaveWriter* writer;
        std::atomic<bool>* flushed;
        void Run() override {
            writer->Flush();
            flushed->store(true);
        }
        ~Flusher() override { StopThread(); }
    } flusher;
    flusher.writer = &writer;
    flusher.flushed = &flushed;
    ASSERT_EQ(flusher.Start(), 0);
    platform::SleepMs(150);
    EXPECT_FALSE(flushed.load()) << "the flush returned while the file was being written";
    release.SetEvent();
    writer.Flush();
    EXPECT_EQ(writes.load(), 1);
    flusher.StopThread();
    EXPECT_TRUE(flushed.load());

    flushElsewhere();
}

TEST_F(ResumeSaveWriter, AFailedWriteIsReportedOnceAndLaterOnesStillTried) {
    std::atomic<int> tries{0};
    CResumeSaveWriter writer([&](const CSaveFolder*, const std::string&, const Bytes&) {
        ++tries;
        return platform::WriteResult::WriteFailed;
    });
    ::testing::internal::CaptureStderr();
    for (std::uint8_t b = 0; b < 3; ++b) {
        writer.Hand(Bytes{b});
        writer.Flush();
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tries.load(), 3);
    EXPECT_EQ(writer.GetWrittenCount(), 0u);
    EXPECT_NE(log.find("the resume save (save/save-1.sav) could not be written"), std::string::npos);
    EXPECT_EQ(log.find("could not"), log.rfind("could not")) << "reported more than once within a minute:\n" << log;
}

// Held Ctrl turns a page every other frame. The writer takes each page but
// writes, after the first, only the newest one once the interval since the
// last write is up: about two files a second instead of fifteen. Whether the
// game flushes the writer as it leaves or the process stops its threads,
// the last page is then the one on disk.
TEST_F(ResumeSaveWriter, PagesTurnedFasterThanTheIntervalAreWrittenAsTheNewest) {
    for (const bool stopThreads : {false, true}) {
        std::vector<Bytes> written;
        CResumeSaveWriter writer([&](const CSaveFolder*, const std::string&, const Bytes& bytes) {
            written.push_back(bytes);
            return platform::WriteResult::Done;
        });
        constexpr int kPages = 40;
        const std::uint32_t start = platform::NowMs();
        for (int page = 0; page < kPages; ++page) {
            writer.Hand(Bytes{static_cast<std::uint8_t>(page)});
            // The first page is written without waiting for an interval, but
            // a loaded machine may start the writer's thread later than the
            // next turn: the check waits for that write, not for a guess.
            for (int waited = 0; page == 0 && writer.GetWrittenCount() == 0 && waited < 20000; waited += 5)
                platform::SleepMs(5);
            platform::SleepMs(2 * 1000 / 30);
        }
        // However slow the machine made the turns, they came faster than
        // the interval: at most one write for each interval they took.
        const std::uint32_t took = platform::NowMs() - start;
        if (stopThreads) {
            ASSERT_TRUE(CThreadManager::GetInstance()->StopAllThreads());
            CThreadManager::Release();
        } else {
            writer.Flush();
        }
        EXPECT_LE(written.size(), took / CResumeSaveWriter::kMinIntervalMs + 2)
            << "written page by page; stopped: " << stopThreads;
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.front(), Bytes{0}) << "the first page is written at once";
        EXPECT_EQ(written.back(), Bytes{kPages - 1}) << "stopped: " << stopThreads;
        EXPECT_EQ(writer.GetWrittenCount() + writer.GetDroppedCount(), static_cast<std::uint32_t>(kPages));
    }
}

// Every save, however far apart, is written by the one thread the first
// hand-over made: no save pays for a new thread.
TEST_F(ResumeSaveWriter, OneThreadWritesEverySave) {
    std::atomic<int> threads{0};
    CResumeSaveWriter writer([&](const CSaveFolder*, const std::string&, const Bytes&) {
        thread_local bool counted = false;
        if (!counted) ++threads;
        counted = true;
        return platform::WriteResult::Done;
    });
    for (std::uint8_t b = 0; b < 5; ++b) {
        writer.Hand(Bytes{b});
        writer.Flush();
    }
    EXPECT_EQ(writer.GetWrittenCount(), 5u);
    EXPECT_EQ(threads.load(), 1);
}

TEST_F(ResumeSaveWriter, TheWriterEndsOnlyAfterTheLastRecordIsWritten) {
    {
        CResumeSaveWriter writer;
        writer.Hand(Encoded(5));
        writer.Hand(Encoded(6));
    }
    const smart_ptr<SaveSlotRecord> slot = manager.ReadSlot(-1);
    ASSERT_TRUE(manager.IsSlotUsed(slot));
    EXPECT_EQ(slot->serial, 6u);
}

}  // namespace
