#pragma once
// CPicturePrefetcher: reads and decodes pictures on worker threads of its
// own, for the thread that draws them. That thread asks for the pictures it
// will draw as soon as it knows them (a screen's buttons as they are set up,
// a scene's pictures as it starts, a background as the story names it), and
// takes each when it draws it: a picture decoded by then is only handed
// over, one still decoding is waited for, and one no worker has begun (never
// asked for, or still in the queue) is decoded there and then by the thread
// that takes it, as where there is no prefetcher: handing it to a worker
// only to wait for it would cost that thread the hand-over and the wake-up,
// and on a machine of few processors the worker would run on its core
// anyway. While a taking thread waits for a worker, the workers start no
// picture that is only asked for: the processors go to the one it waits
// for. The pictures come out in the form the surface's
// own load makes (DecodePictureFile), so what is drawn is the same; a file
// that is not decoded there is loaded by its surface as before.
//
// The frame loop makes one for its thread (SetForThisThread); where none is
// set, surfaces load their pictures themselves. Asking, taking and the table
// of pictures asked for belong to that one thread, the one that makes it;
// the workers only see the queue. An ask or a take on any other thread
// stops the process with a message, in every build: the table is not
// locked, and a load there would take another road than the frame's. A
// picture asked for and not taken within kKeptFrames frames of the frame
// loop is dropped, and at most kMostAsked are asked for at a time.
//
// Pictures decoded and not yet taken are memory the game holds for nothing
// until they are drawn, and many never are (a button's other looks, a
// background the story passes over in one frame): once they come to
// kMostHeldBytes, the workers start no more pictures that are only asked
// for until one is taken or dropped (those they are decoding then still
// come: one a worker beyond).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/decoded_picture.h"

class CScreenBinding;

class CPicturePrefetcher {
public:
    static constexpr std::uint32_t kKeptFrames = 10;
    static constexpr std::size_t kMostAsked = 48;
    // A few small pictures (a button's looks), or one larger one that was
    // started while there was room: a scene asks for more than it draws at
    // first, and what it draws first is taken, and so decoded, at once.
    // Every picture held on top of what the frame thread keeps raises the
    // process's peak: a megabyte here cost a long windowed play some two
    // megabytes of peak.
    static constexpr std::size_t kMostHeldBytes = 64u << 10;

    // How a picture is read and decoded (DecodePictureFile; another for a
    // test that holds a decode where it wants it).
    using Decoder = std::function<bool(const std::string& name, SurfaceType type, DecodedPicture* out)>;

    // Starts `workers` threads (at least one) for pictures of the screen's
    // surfaces, which hold at most `mostHeld` bytes of pictures not taken
    // before they stop starting more.
    CPicturePrefetcher(CScreenBinding* screen, int workers, std::size_t mostHeld = kMostHeldBytes,
                       Decoder decode = DecodePictureFile);
    CPicturePrefetcher(const CPicturePrefetcher&) = delete;
    CPicturePrefetcher& operator=(const CPicturePrefetcher&) = delete;
    // Stops the workers once the pictures they are decoding are done; the
    // pictures not taken are dropped.
    ~CPicturePrefetcher();

    // The workers a process that may use this many processors gets
    // (platform::UsableProcessors): one fewer, at most three. None for one:
    // a worker there only takes turns with the thread that draws, and that
    // thread decodes its pictures itself, as fast and without the
    // hand-overs.
    static int WorkersFor(unsigned processors);

    // The calling thread's prefetcher; null when it has none.
    static CPicturePrefetcher* ForThisThread();
    // Sets it (null: none). The caller keeps the prefetcher alive while set.
    static void SetForThisThread(CPicturePrefetcher* prefetcher);

    // Asks for the named picture in the form a new plane of the screen loads
    // it in, or in `type`; nothing when it is asked for already.
    void Ask(const std::string& name);
    void Ask(const std::string& name, SurfaceType type);
    // Ask(name) of the calling thread's prefetcher, where it has one: for a
    // picture a new plane will load (CPlane's Load).
    static void AskOnThisThread(const std::string& name);
    // The picture asked for by that name and type once decoded: waited for
    // when a worker is decoding it, decoded on the calling thread when no
    // worker has begun it. False (`out` empty) when it did not decode.
    bool Take(const std::string& name, SurfaceType type, DecodedPicture* out);

    // The type a new plane of the screen loads a picture in.
    SurfaceType PlaneType() const;
    // Pictures asked for and not yet taken or dropped.
    std::size_t GetAskedCount() const { return asked_.size(); }
    // The bytes of the pictures decoded and not yet taken or dropped.
    std::size_t GetHeldBytes();
    // Waits until the workers decode nothing and start nothing more: no
    // picture waits, or the held ones have come to the limit.
    void WaitUntilIdle();
    // The pictures the workers are decoding now, and the takes waiting for
    // one of them (0 or 1: one thread takes).
    int GetRunningCount();
    int GetWaitingTakes();

private:
    struct Job {
        std::string name;
        SurfaceType type = FormatQueryFailed;
        std::uint32_t frame = 0;  // the frame it was asked for in
        bool started = false;     // under mutex_
        bool done = false;        // under mutex_
        bool dropped = false;     // under mutex_: no longer asked for
        std::size_t held = 0;     // under mutex_: its bytes in heldBytes_
        bool decoded = false;     // read once done
        DecodedPicture picture;
    };
    class Worker;

    // The asked job of that name and type, or the end of asked_.
    std::vector<std::shared_ptr<Job>>::iterator Find(const std::string& name, SurfaceType type);
    // Drops the pictures asked for too long ago, and their jobs not started.
    void DropStale();
    std::shared_ptr<Job> Queue(const std::string& name, SurfaceType type);
    // Under mutex_: the job's picture is no longer held for taking.
    void Release(Job& job);
    // Under mutex_: a worker may start the first queued job.
    bool MayStart() const;
    // Stops the process, saying so, when the calling thread is not the
    // owner: `what` (an ask or a take) of the picture `name`.
    void CheckOwner(const char* what, const std::string& name) const;
    // Decodes with decode_, whatever it throws taken as no picture.
    bool Decode(const Job& job, DecodedPicture* out) const;
    // A worker's body: decodes queued jobs until the prefetcher stops.
    void Work();

    CScreenBinding* screen_;
    const std::thread::id owner_;  // the thread that made it
    // Owner thread only.
    std::vector<std::shared_ptr<Job>> asked_;

    std::mutex mutex_;
    std::condition_variable queued_;   // a job waits, or the workers are to stop
    std::condition_variable decoded_;  // a job is done
    std::deque<std::shared_ptr<Job>> queue_;
    const std::size_t mostHeld_;
    const Decoder decode_;
    std::size_t heldBytes_ = 0;  // of the jobs done and neither taken nor dropped
    int running_ = 0;            // jobs being decoded by the workers
    int waiting_ = 0;            // takes waiting for a worker's job
    bool stopping_ = false;
    std::vector<std::unique_ptr<Worker>> workers_;
};
