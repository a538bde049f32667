// Pictures decoded on the prefetcher's workers are the pictures a surface
// loads itself: the same size, type, pixels and key, for every file the
// workers take (BMP, VOZ) on every screen type; every other file, and every
// file that does not load, is left to the surface, which says why as it
// always did. Pictures asked for ahead are taken without a second decode,
// in any order, those never taken are dropped, and those waiting to be
// taken stay within the bytes the prefetcher may hold.
#include "graphics/picture_prefetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frame/trace.h"
#include "graphics/dib_surface.h"
#include "platform/headless/frame_clock.h"
#include "tests/graphics/image_test_support.h"

namespace {

std::vector<std::uint32_t> Gradient(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(std::size_t(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (seed * 2654435761u + std::uint32_t(i) * 40503u) & 0xFFFFFF;
    return pixels;
}

struct Loaded {
    int result = 0;
    int width = -1, height = -1;
    SurfaceType type = FormatQueryFailed;
    std::uint32_t key = 0;
    std::vector<std::uint8_t> pixels;
    std::string name;
    bool operator==(const Loaded&) const = default;
};

Loaded Load(FakeScreen& screen, const std::string& file, bool alpha = false) {
    CDIBSurface surface(&screen);
    surface.forceAlpha = alpha;
    Loaded out;
    out.result = surface.Load(file);
    surface.GetSize(&out.width, &out.height);
    const CSurfaceInfo* info = surface.GetSurfaceInfo();
    out.type = info->type;
    out.key = info->colorKey;
    out.name = surface.GetFileName();
    if (info->hasMemory)
        for (int y = 0; y < info->height; ++y)
            out.pixels.insert(
                out.pixels.end(), info->PixelAddress(0, y),
                info->PixelAddress(0, y) + std::size_t(info->width) * std::size_t(info->GetBytesPerPixel()));
    return out;
}

class PicturePrefetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("odd.bmp", MakeBmp(7, 5, Gradient(7, 5, 1)));
        folder.Write("wide.bmp", MakeBmp(33, 2, Gradient(33, 2, 2)));
        folder.Write("indexed.bmp", MakeBmp(4, 4, std::vector<std::uint32_t>(16, 1), {0x102030, 0x405060}));
        Bytes cut = MakeBmp(8, 8, Gradient(8, 8, 3));
        cut.resize(60);
        folder.Write("short.bmp", cut);
        folder.Write("text.bmp", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
        // A VOZ picture of a 32-bit surface, packed.
        CSurfaceInfo source;
        std::vector<std::uint8_t> memory(6 * 4 * 4);
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = std::uint8_t(i * 37);
        source.bits = memory.data();
        source.pitch = 6 * 4;
        source.width = 6;
        source.height = 4;
        source.type = Argb8888;
        source.hasMemory = true;
        ASSERT_EQ(source.SaveVOZ(folder.System("packed.voz"), nullptr, true), 0);
    }

    TempFolder folder;
    const std::vector<std::string> files = {"odd.bmp",   "wide.bmp", "indexed.bmp", "packed.voz",
                                            "short.bmp", "text.bmp", "missing.bmp"};
};

TEST_F(PicturePrefetcherTest, TheWorkersGiveThePicturesASurfaceLoadsItself) {
    for (SurfaceType type : {Xrgb8888, Rgb565, Rgb888, Pal8}) {
        for (bool alpha : {false, true}) {
            FakeScreen screen(type);
            std::vector<Loaded> plain;
            testing::internal::CaptureStderr();
            for (const std::string& f : files) plain.push_back(Load(screen, folder.System(f), alpha));
            const std::string plainSaid = testing::internal::GetCapturedStderr();

            CPicturePrefetcher prefetcher(&screen, 2);
            CPicturePrefetcher::SetForThisThread(&prefetcher);
            // Half asked for ahead, in the other order, half not at all.
            for (std::size_t i = files.size(); i-- > 0;)
                if (i % 2 == 0)
                    prefetcher.Ask(folder.System(files[i]),
                                   alpha ? AlphaTypeFor(prefetcher.PlaneType()) : prefetcher.PlaneType());
            testing::internal::CaptureStderr();
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(Load(screen, folder.System(files[i]), alpha), plain[i])
                    << files[i] << ", screen type " << type << (alpha ? ", alpha" : "");
            const std::string said = testing::internal::GetCapturedStderr();
            CPicturePrefetcher::SetForThisThread(nullptr);
            // A load that fails is said as often as before (once a run for
            // each name, so not again here), and nothing else is said.
            EXPECT_EQ(said, "") << "screen type " << type;
            EXPECT_EQ(prefetcher.GetAskedCount(), 0u) << "every picture asked for was taken";
            if (type == Xrgb8888 && !alpha) {
                EXPECT_NE(plainSaid.find("short.bmp"), std::string::npos) << plainSaid;
                EXPECT_NE(plainSaid.find("missing.bmp"), std::string::npos) << plainSaid;
            }
        }
    }
}

// Only what LoadFromFile decodes straight into memory comes from the
// workers; a palette picture (painted), a damaged or missing file, a name
// that leads out of the folder the game reads give nothing.
TEST_F(PicturePrefetcherTest, OnlyDirectlyDecodedPicturesComeFromAFile) {
    DecodedPicture picture;
    ASSERT_TRUE(DecodePictureFile(folder.System("odd.bmp"), Rgb565, &picture));
    EXPECT_EQ(picture.width, 7);
    EXPECT_EQ(picture.height, 5);
    EXPECT_EQ(picture.pitch, 14);
    EXPECT_EQ(picture.type, Rgb565);
    ASSERT_TRUE(DecodePictureFile(folder.System("packed.voz"), Xrgb8888, &picture));
    EXPECT_EQ(picture.type, Argb8888) << "a VOZ picture keeps its alpha";
    EXPECT_EQ(picture.asked, Xrgb8888);
    for (const char* f : {"indexed.bmp", "short.bmp", "text.bmp", "missing.bmp"}) {
        EXPECT_FALSE(DecodePictureFile(folder.System(f), Xrgb8888, &picture)) << f;
        EXPECT_FALSE(picture.pixels) << f;
    }
}

TEST_F(PicturePrefetcherTest, PicturesNotTakenAreDroppedAndAsksAreBounded) {
    FakeScreen screen(Xrgb8888);
    CPicturePrefetcher prefetcher(&screen, 1);
    prefetcher.Ask(folder.System("odd.bmp"));
    prefetcher.Ask(folder.System("odd.bmp"));
    prefetcher.Ask(folder.System("odd.bmp"), Rgb565);
    EXPECT_EQ(prefetcher.GetAskedCount(), 2u) << "one for each name and type";
    for (std::uint32_t i = 0; i <= CPicturePrefetcher::kKeptFrames; ++i) AdvanceTraceFrame();
    prefetcher.Ask(folder.System("wide.bmp"));
    EXPECT_EQ(prefetcher.GetAskedCount(), 1u) << "the pictures asked for long ago were dropped";
    for (std::size_t i = 0; i < 2 * CPicturePrefetcher::kMostAsked; ++i)
        prefetcher.Ask(folder.System("missing-" + std::to_string(i) + ".bmp"));
    EXPECT_EQ(prefetcher.GetAskedCount(), CPicturePrefetcher::kMostAsked);
    DecodedPicture picture;
    EXPECT_TRUE(prefetcher.Take(folder.System("wide.bmp"), Xrgb8888, &picture));
    EXPECT_EQ(picture.width, 33);
    EXPECT_FALSE(prefetcher.Take(folder.System("missing-3.bmp"), Xrgb8888, &picture));
    EXPECT_EQ(prefetcher.GetAskedCount(), CPicturePrefetcher::kMostAsked - 2);
}

// Pictures decoded ahead stop at the bytes the prefetcher may hold: the
// workers start no picture only asked for while that much waits to be
// taken, and go on as soon as one is taken or dropped. A picture taken is
// decoded whatever is held.
TEST_F(PicturePrefetcherTest, PicturesDecodedAheadStopAtTheBytesHeld) {
    FakeScreen screen(Xrgb8888);
    const std::size_t odd = 7 * 5 * 4, wide = 33 * 2 * 4;
    // Room for one picture: the first fills it. One worker, as each starts
    // its picture while the room is not yet full.
    CPicturePrefetcher prefetcher(&screen, 1, odd);
    const std::string oddName = folder.System("odd.bmp"), wideName = folder.System("wide.bmp");
    prefetcher.Ask(oddName);
    prefetcher.Ask(wideName);
    prefetcher.Ask(folder.System("packed.voz"));
    prefetcher.WaitUntilIdle();
    EXPECT_EQ(prefetcher.GetHeldBytes(), odd) << "only the first picture is decoded ahead";

    // Taken while the limit is reached: decoded now, the same as loaded.
    DecodedPicture picture;
    ASSERT_TRUE(prefetcher.Take(wideName, Xrgb8888, &picture));
    EXPECT_EQ(picture.width, 33);
    EXPECT_EQ(picture.height, 2);
    prefetcher.WaitUntilIdle();
    EXPECT_EQ(prefetcher.GetHeldBytes(), odd) << "a picture taken is not held";

    // The first taken: the third is decoded in its place.
    ASSERT_TRUE(prefetcher.Take(oddName, Xrgb8888, &picture));
    EXPECT_EQ(picture.width, 7);
    prefetcher.WaitUntilIdle();
    EXPECT_EQ(prefetcher.GetHeldBytes(), std::size_t(6 * 4 * 4)) << "the packed picture waits to be taken";

    // Dropped when not taken in time: the room is free again.
    for (std::uint32_t i = 0; i <= CPicturePrefetcher::kKeptFrames; ++i) AdvanceTraceFrame();
    prefetcher.Ask(wideName);
    prefetcher.WaitUntilIdle();
    EXPECT_EQ(prefetcher.GetAskedCount(), 1u);
    EXPECT_EQ(prefetcher.GetHeldBytes(), wide);
}

// Decodes as the workers do, noting which thread decoded each picture, and
// holds the decode of the pictures named until each is let go.
class HeldDecoder {
public:
    explicit HeldDecoder(std::set<std::string> held) : held_(std::move(held)) {}

    CPicturePrefetcher::Decoder Function() {
        return [this](const std::string& name, SurfaceType type, DecodedPicture* out) {
            std::unique_lock<std::mutex> lock(mutex_);
            decodedOn_[name] = std::this_thread::get_id();
            changed_.notify_all();
            changed_.wait(lock, [&] { return held_.count(name) == 0; });
            lock.unlock();
            const bool decoded = DecodePictureFile(name, type, out);
            lock.lock();
            returned_.insert(name);
            return decoded;
        };
    }
    void WaitStarted(const std::string& name) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return decodedOn_.count(name) != 0; });
    }
    bool Started(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return decodedOn_.count(name) != 0;
    }
    bool Returned(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return returned_.count(name) != 0;
    }
    std::thread::id DecodedOn(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return decodedOn_.count(name) ? decodedOn_[name] : std::thread::id();
    }
    void Let(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.erase(name);
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    std::map<std::string, std::thread::id> decodedOn_;
    std::set<std::string> returned_;
};

// A picture no worker has begun, asked for and still queued or never asked
// for, is decoded by the thread that takes it, at once: it does not wait
// for a worker busy with another.
TEST_F(PicturePrefetcherTest, APictureNoWorkerBeganIsDecodedByTheTakingThread) {
    FakeScreen screen(Xrgb8888);
    const std::string busy = folder.System("wide.bmp");
    HeldDecoder decoder({busy});
    CPicturePrefetcher prefetcher(&screen, 1, CPicturePrefetcher::kMostHeldBytes, decoder.Function());
    prefetcher.Ask(busy);
    decoder.WaitStarted(busy);
    const std::string queued = folder.System("odd.bmp"), unasked = folder.System("packed.voz");
    prefetcher.Ask(queued);
    // Were a take to wait for the worker, the busy picture is let go once
    // it waits, so that this test ends either way.
    std::atomic<bool> taken{false};
    std::thread letGo([&] {
        while (!taken && prefetcher.GetWaitingTakes() == 0) std::this_thread::yield();
        decoder.Let(busy);
    });
    DecodedPicture picture;
    for (const std::string& name : {queued, unasked}) {
        EXPECT_TRUE(prefetcher.Take(name, Xrgb8888, &picture)) << name;
        EXPECT_EQ(decoder.DecodedOn(name), std::this_thread::get_id()) << name << " was decoded by a worker";
    }
    EXPECT_EQ(picture.width, 6);
    taken = true;
    letGo.join();
    EXPECT_TRUE(prefetcher.Take(busy, Xrgb8888, &picture));
    EXPECT_NE(decoder.DecodedOn(busy), std::this_thread::get_id());
}

// While the taking thread waits for a picture a worker is decoding, the
// workers start no picture that is only asked for; they go on once it is
// taken.
TEST_F(PicturePrefetcherTest, NothingOnlyAskedForStartsWhileATakeWaits) {
    FakeScreen screen(Xrgb8888);
    const std::string slow = folder.System("odd.bmp"), busy = folder.System("wide.bmp"),
                      later = folder.System("packed.voz");
    HeldDecoder decoder({slow, busy, later});
    CPicturePrefetcher prefetcher(&screen, 2, CPicturePrefetcher::kMostHeldBytes, decoder.Function());
    prefetcher.Ask(slow);
    prefetcher.Ask(busy);
    decoder.WaitStarted(slow);
    decoder.WaitStarted(busy);
    prefetcher.Ask(later);  // queued: both workers are busy
    std::atomic<bool> laterStarted{false};
    std::thread other([&] {
        while (prefetcher.GetWaitingTakes() == 0) std::this_thread::yield();
        decoder.Let(busy);
        // The worker that decoded it is done once only one picture is being
        // decoded; a worker that goes straight on to another never lets the
        // count fall, and starts it.
        while (!(decoder.Returned(busy) && prefetcher.GetRunningCount() == 1) && !decoder.Started(later))
            std::this_thread::yield();
        laterStarted = decoder.Started(later);
        decoder.Let(later);
        decoder.Let(slow);
    });
    DecodedPicture picture;
    EXPECT_TRUE(prefetcher.Take(slow, Xrgb8888, &picture));
    other.join();
    EXPECT_FALSE(laterStarted) << "a picture only asked for started while the take waited";
    EXPECT_EQ(picture.width, 7);
    decoder.WaitStarted(later);
    EXPECT_TRUE(prefetcher.Take(later, Xrgb8888, &picture));
    EXPECT_NE(decoder.DecodedOn(later), std::this_thread::get_id()) << "a worker went on with it";
}

// Asking and taking belong to the thread that made the prefetcher: an ask
// or a take on a second thread, directly or through the prefetcher set for
// that thread, stops the process and says which, in every build.
TEST_F(PicturePrefetcherTest, AnAskOrATakeOnASecondThreadStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeScreen screen(Xrgb8888);
    CPicturePrefetcher prefetcher(&screen, 1);
    const std::string name = folder.System("odd.bmp");
    prefetcher.Ask(name);
    const struct {
        const char* what;
        std::function<void()> breach;
    } cases[] = {
        {"take",
         [&] {
             DecodedPicture picture;
             prefetcher.Take(name, Xrgb8888, &picture);
         }},
        {"ask", [&] { prefetcher.Ask(folder.System("wide.bmp"), Rgb565); }},
        {"ask",
         [&] {
             CPicturePrefetcher::SetForThisThread(&prefetcher);
             CPicturePrefetcher::AskOnThisThread(folder.System("packed.voz"));
         }},
    };
    for (const auto& breach : cases)
        EXPECT_DEATH(std::thread(breach.breach).join(),
                     std::string(breach.what) + " of \".*\" on a thread other than the one that made it")
            << breach.what;
    // Its own thread still asks and takes.
    DecodedPicture picture;
    EXPECT_TRUE(prefetcher.Take(name, Xrgb8888, &picture));
    EXPECT_EQ(picture.width, 7);
}

// On a whole run's virtual time the frame clock never waits for the
// workers, which wait on the prefetcher's own condition variable: idle,
// they would otherwise hold the frame they start in for its settle limit.
TEST(PicturePrefetcherWorkers, TheFrameClockDoesNotWaitForThem) {
    platform::FrameClock& clock = platform::FrameClock::Instance();
    platform::InstallClock(&clock);
    clock.BindDriver();
    {
        FakeScreen screen(Xrgb8888);
        CPicturePrefetcher prefetcher(&screen, 3);
        EXPECT_TRUE(clock.IsSettled()) << "the clock waits for idle workers";
    }
    clock.ReleaseDriver();
    platform::InstallClock(nullptr);
}

TEST(PicturePrefetcherWorkers, OneFewerThanTheProcessorsUpToThree) {
    EXPECT_EQ(CPicturePrefetcher::WorkersFor(0), 0);
    EXPECT_EQ(CPicturePrefetcher::WorkersFor(1), 0) << "one processor: the drawing thread decodes";
    EXPECT_EQ(CPicturePrefetcher::WorkersFor(2), 1);
    EXPECT_EQ(CPicturePrefetcher::WorkersFor(3), 2);
    EXPECT_EQ(CPicturePrefetcher::WorkersFor(64), 3);
}

}  // namespace
