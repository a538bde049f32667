/*
 * Decodes pictures ahead of their drawing. An ask puts a shared job both in the owner's table and
 * in the queue; a worker pops it, decodes it with the mutex released and publishes the result
 * under the mutex, and a take removes it from the table and moves the picture out. The started
 * flag, changed only under the mutex, settles whether a worker or the taking thread decodes a job.
 * Two condition variables carry the signals: one wakes workers when a start may have become
 * possible, the other wakes waiting threads when a job is done.
 */
#include "graphics/picture_prefetcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frame/thread.h"
#include "frame/trace.h"
#include "graphics/dib_surface.h"
#include "graphics/picture_file.h"
#include "platform/diagnostics.h"

namespace {

thread_local CPicturePrefetcher* threadPrefetcher = nullptr;

}  // namespace

class CPicturePrefetcher::Worker : public CThread {
public:
    // Its waits are on the prefetcher's own condition variables.
    explicit Worker(CPicturePrefetcher& owner) : owner_(owner) { SetUnpaced(); }
    // Stops the thread while this is still a whole Worker, since Run is virtual and uses owner_.
    ~Worker() override { StopThread(); }
    void Run() override { owner_.Work(); }

private:
    CPicturePrefetcher& owner_;
};

CPicturePrefetcher::CPicturePrefetcher(CScreenBinding* screen, int workers, std::size_t mostHeld, Decoder decode)
    : screen_(screen), owner_(std::this_thread::get_id()), mostHeld_(mostHeld), decode_(std::move(decode)) {
    for (int i = 0; i < std::max(1, workers); ++i) {
        workers_.push_back(std::make_unique<Worker>(*this));
        // A worker may enter Work before this loop ends, so all it uses must be initialised before
        // the constructor's body.
        workers_.back()->Start();
    }
}

CPicturePrefetcher::~CPicturePrefetcher() {
    if (threadPrefetcher == this) threadPrefetcher = nullptr;
    {
        // Set under the mutex, so a worker between testing its condition and falling asleep cannot
        // miss the stop.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    // Ends the workers while the mutex, queue and condition variables they use still exist.
    workers_.clear();
}

// The cast comes before the subtraction, so 0 processors give -1, clamped to 0, and not a huge
// unsigned number; 2 give 1 and 8 give 3. The constructor starts one worker even when passed 0.
int CPicturePrefetcher::WorkersFor(unsigned processors) { return std::clamp(static_cast<int>(processors) - 1, 0, 3); }

CPicturePrefetcher* CPicturePrefetcher::ForThisThread() { return threadPrefetcher; }

void CPicturePrefetcher::SetForThisThread(CPicturePrefetcher* prefetcher) { threadPrefetcher = prefetcher; }

SurfaceType CPicturePrefetcher::PlaneType() const {
    CDIBSurface* primary = screen_ ? screen_->GetPrimarySurface() : nullptr;
    const SurfaceType type = primary ? primary->GetSurfaceType() : FormatQueryFailed;
    // As CDIBSurface::LoadFile loads for a screen of palette colours.
    return type == Pal8 ? Rgb555 : type;
}

void CPicturePrefetcher::Ask(const std::string& name) { Ask(name, PlaneType()); }

void CPicturePrefetcher::AskOnThisThread(const std::string& name) {
    if (threadPrefetcher) threadPrefetcher->Ask(name);
}

void CPicturePrefetcher::Ask(const std::string& name, SurfaceType type) {
    CheckOwner("ask", name);
    // Runs before the search, so a job already too old is dropped and queued anew, not refreshed.
    DropStale();
    // A file known to be no picture is left to the load, which says so.
    if (RecallFailedPicture(name) != 0) return;
    const auto found = Find(name, type);
    if (found != asked_.end()) {
        // Asked for again: kept as long as from now.
        (*found)->frame = TraceFrame();
        return;
    }
    // Beyond the limit the ask is ignored; a later take still gets the picture by queuing its own
    // job.
    if (asked_.size() >= kMostAsked) return;
    asked_.push_back(Queue(name, type));
}

bool CPicturePrefetcher::Take(const std::string& name, SurfaceType type, DecodedPicture* out) {
    CheckOwner("take", name);
    *out = DecodedPicture{};
    DropStale();
    std::shared_ptr<Job> job;
    const auto found = Find(name, type);
    if (found != asked_.end()) {
        job = std::move(*found);
        asked_.erase(found);
    } else {
        // Queued so that both cases share the path below; a worker may still get it before the
        // lock is taken.
        job = Queue(name, type);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!job->started) {
        // No worker has begun it: decoded here, now.
        const auto queued = std::find(queue_.begin(), queue_.end(), job);
        // Taken off the queue under the mutex, or a worker would decode the same job again.
        if (queued != queue_.end()) queue_.erase(queued);
        job->started = true;
        lock.unlock();
        return Decode(*job, out);
    }
    // The workers start nothing else until it is done.
    ++waiting_;
    // While waiting_ is above zero MayStart is false, which holds the other workers back.
    decoded_.wait(lock, [&] { return job->done; });
    --waiting_;
    Release(*job);
    // Pictures only asked for may start again.
    queued_.notify_all();
    if (!job->decoded) return false;
    *out = std::move(job->picture);
    return true;
}

void CPicturePrefetcher::CheckOwner(const char* what, const std::string& name) const {
    if (std::this_thread::get_id() == owner_) return;
    // Not an assertion: a release build that went on would race the owner
    // on the table of pictures asked for.
    char message[512];
    // The name is cut at 400 characters: with the fixed text and "take" the message is at most 502
    // characters, which fits the buffer.
    std::snprintf(message, sizeof message,
                  "picture prefetcher: %s of \"%.400s\" on a thread other than the one that made it, which alone "
                  "asks and takes",
                  what, name.c_str());
    platform::ReportError(message);
    std::abort();
}

bool CPicturePrefetcher::Decode(const Job& job, DecodedPicture* out) const {
    // An exception let through would skip the steps in Work that mark the job done, which a
    // waiting take depends on.
    try {
        if (decode_(job.name, job.type, out)) return true;
    } catch (...) {
        // Whatever failed here fails again where the picture is loaded, and
        // is said there.
    }
    *out = DecodedPicture{};
    return false;
}

void CPicturePrefetcher::Release(Job& job) {
    // Zero for a job unfinished, failed, dropped or already released, so a second call changes
    // nothing.
    if (job.held == 0) return;
    heldBytes_ -= job.held;
    job.held = 0;
    // Room again for a picture only asked for.
    queued_.notify_all();
}

std::size_t CPicturePrefetcher::GetHeldBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heldBytes_;
}

void CPicturePrefetcher::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    decoded_.wait(lock, [this] { return running_ == 0 && !MayStart(); });
}

int CPicturePrefetcher::GetRunningCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

int CPicturePrefetcher::GetWaitingTakes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

// The limit is tested before a start, when the picture's size is unknown: with 60000 of 65536
// bytes held, a picture of 614400 may still start, and then nothing more until room is made.
bool CPicturePrefetcher::MayStart() const { return !queue_.empty() && waiting_ == 0 && heldBytes_ < mostHeld_; }

std::vector<std::shared_ptr<CPicturePrefetcher::Job>>::iterator CPicturePrefetcher::Find(const std::string& name,
                                                                                         SurfaceType type) {
    return std::find_if(asked_.begin(), asked_.end(),
                        [&](const std::shared_ptr<Job>& job) { return job->type == type && job->name == name; });
}

void CPicturePrefetcher::DropStale() {
    const std::uint32_t now = TraceFrame();
    // Unsigned subtraction stays right when the frame counter wraps. A job of frame 100 is kept at
    // frame 110 and stale at 111.
    const auto stale = [now](const std::shared_ptr<Job>& job) { return now - job->frame > kKeptFrames; };
    if (std::none_of(asked_.begin(), asked_.end(), stale)) return;
    std::vector<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::shared_ptr<Job>& job : asked_) {
            if (!stale(job)) continue;
            // A job being decoded finishes into a picture nobody holds any
            // more, and is not counted as held.
            job->dropped = true;
            Release(*job);
            // A started job has already left the queue.
            if (job->started) continue;
            const auto queued = std::find(queue_.begin(), queue_.end(), job);
            if (queued != queue_.end()) queue_.erase(queued);
        }
        // Moving leaves null entries, which stale must not be given; the erase below removes them.
        for (std::shared_ptr<Job>& job : asked_)
            if (stale(job)) dropped.push_back(std::move(job));
    }
    // The pictures are freed here, outside the lock.
    asked_.erase(std::remove(asked_.begin(), asked_.end(), nullptr), asked_.end());
}

std::shared_ptr<CPicturePrefetcher::Job> CPicturePrefetcher::Queue(const std::string& name, SurfaceType type) {
    auto job = std::make_shared<Job>();
    job->name = name;
    job->type = type;
    job->frame = TraceFrame();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Name and type are set before the job is shared and not changed after, so a worker reads
        // them without the mutex.
        queue_.push_back(job);
    }
    queued_.notify_one();
    return job;
}

void CPicturePrefetcher::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || MayStart(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so a take finds the job either still queued or
        // started, not in between.
        job->started = true;
        ++running_;
        lock.unlock();
        // Decoded into a local, so the job's own picture is written only under the mutex.
        DecodedPicture picture;
        const bool decoded = Decode(*job, &picture);
        lock.lock();
        job->picture = std::move(picture);
        job->decoded = decoded;
        job->done = true;
        if (decoded && !job->dropped) {
            // Widened before multiplying, so the product is not limited to int: a pitch of 1280
            // and 480 rows count as 614400 bytes.
            job->held = std::size_t(job->picture.pitch) * std::size_t(job->picture.height);
            heldBytes_ += job->held;
        }
        // Lowered before the notification, so WaitUntilIdle sees the new count when it wakes.
        --running_;
        decoded_.notify_all();
        // A dropped job's picture is freed outside the lock.
        if (job->dropped) {
            lock.unlock();
            job.reset();
            lock.lock();
        }
    }
}
