/*
 * Feeds a three-second ring buffer from an ISoundStream on a worker thread and tracks the position
 * heard. Open measures the reader and sets unit_, fileBytes_ and ring_ together; a unit_ of 0
 * means nothing can be played. Play raises starting_ and starts the worker, which makes the start
 * in Begin, then alternates TrackPlayCursor and FillBuffer until the data ends, when it rewinds a
 * looping reader or lets EndPhase play the ring out. Callers join the worker before InternalStop;
 * the worker calls InternalStop directly, since Stop would make it wait for itself.
 */
#include "sound/stream_sound.h"

#include <algorithm>
#include <cstring>

#include "frame/exceptions.h"
#include "sound/static_sound.h"
#include "sound/wave_output.h"

namespace {

constexpr std::uint32_t kPollMs = 20;

}  // namespace

// buffer_ begins as a null sound buffer, so the other methods call it without a check; reader_
// stays empty until the first Open, which is why InternalStop and GetLength test it.
CStreamSound::CStreamSound(CWaveOutputDirectSound* output)
    : worker_(*this), buffer_(MakeNullSoundBuffer()), output_(output) {
    output_->AddSound(this);  // refused: stream sounds are never restored by the output
}

CStreamSound::~CStreamSound() {
    // Even a paused stream's worker must end before the members it uses go.
    ForceStop();
    output_->RemoveSound(this);
}

int CStreamSound::Open(const std::string& name) {
    // Joins the worker before reader_ is replaced below, as the worker reads from it.
    Close();
    {
        CCriticalLock lock(&lock_);
        name_.clear();
        unit_ = 0;
        fileBytes_ = 0;
        ring_ = 0;
        reader_ = smart_ptr<ISoundStream>();
        if (name.empty()) return 0;
        smart_ptr<CSoundStreamFactory> factory = output_->GetOptions()->GetStreamFactory();
        reader_ = factory ? factory->CreateStream(name) : smart_ptr<ISoundStream>();
        if (!reader_) reader_ = MakeSmart<CNullSoundStream>();
        const platform::WaveFormat* format = reader_->GetFormat();
        name_ = name;
        const int length = reader_->GetLength();
        // Both divisors must be non-zero: blockAlign divides below, and avgBytesPerSec becomes
        // unit_, by which GetCurrentPos divides.
        if (format && format->avgBytesPerSec != 0 && format->blockAlign != 0 && length > 0) {
            const std::uint64_t ring = 3ull * format->avgBytesPerSec;
            // The product is taken in 64 bits, since a long stream would overflow 32: 2000 ms at
            // 176400 bytes per second gives 352800 bytes.
            const std::uint64_t bytes = static_cast<std::uint64_t>(length) * format->avgBytesPerSec / 1000;
            // A stream of unknown or zero length, or a ring too large for a
            // buffer, counts as not open: nothing can play it.
            if (bytes > 0 && bytes <= 0xFFFFFFFFu && ring <= CStaticSound::kMaxBufferBytes) {
                unit_ = format->avgBytesPerSec;
                fileBytes_ = static_cast<std::uint32_t>(bytes);
                // Rounded down to whole sample blocks, so that a wrap at the ring's end does not
                // split a sample.
                ring_ = static_cast<std::uint32_t>(ring - ring % format->blockAlign);
                // 8-bit wave samples are unsigned with their middle at 128; wider ones are signed
                // around 0.
                silence_ = format->bitsPerSample == 8 ? 0x80 : 0x00;
            }
        }
        // A reader just made stands at its start: no seek there.
        playPosition_ = 0;
    }
    return 0;
}

int CStreamSound::Close() {
    ForceStop();
    CCriticalLock lock(&lock_);
    buffer_ = MakeNullSoundBuffer();
    // The empty name is what makes a later Play return 1; unit_ and reader_ keep their values
    // until the next Open.
    name_.clear();
    return 0;
}

// Restarts a playing stream from the beginning, because Stop rewinds the reader. A stopped one is
// not rewound here, which is how the position set by SetCurrentPos survives into the new ring.
int CStreamSound::Play() {
    if (IsPlay()) Stop();
    // A paused stream still has its worker: end it before a new ring is made.
    worker_.StopThread();
    {
        CCriticalLock lock(&lock_);
        pauseCount_ = 0;
        if (name_.empty() || unit_ == 0) {
            // Stop takes the lock itself and joins the worker, so the lock has to go first. With
            // pauseCount_ just cleared, Stop does not return early.
            lock.Leave();
            Stop();
            return 1;
        }
        // Raised before the thread starts, so that Begin finds it set and IsPlay is true from here
        // on.
        starting_ = true;
    }
    if (worker_.Start() != 0) {
        {
            CCriticalLock lock(&lock_);
            starting_ = false;
        }
        Stop();
        return 3;
    }
    return 0;
}

bool CStreamSound::Begin() {
    {
        CCriticalLock lock(&lock_);
        if (!starting_) return true;
        if (!worker_.IsRunning()) {
            EndStart();
            return false;
        }
    }
    // Outside the lock, so that the frame's calls meanwhile do not wait for
    // the decoding: until the start is made the reader is this thread's
    // alone (every call that would use it ends the worker first, or waits
    // for the start, see Pause), and the new ring is nobody else's.
    smart_ptr<CDirectSoundBuffer> ring;
    std::uint32_t filled = 0;
    const int made = MakeRing(ring, filled);
    CCriticalLock lock(&lock_);
    EndStart();
    // A stop that came meanwhile rewinds the stream once the worker is joined.
    if (!worker_.IsRunning()) return false;
    // The code tells which buffer InternalStop then acts on: the former one for 1 and 2, a null
    // buffer for 3, the new ring for 4 and above.
    if (made != 0) {
        if (made == 3) buffer_ = MakeNullSoundBuffer();
        if (made > 3) buffer_ = ring;
        InternalStop();
        return false;
    }
    buffer_ = ring;
    // MakeRing put the ring's cursor at 0, so both remembered cursors start there too.
    lastWrite_ = lastPlay_ = shortfall_ = 0;
    writePosition_ = filled;
    const std::uint32_t fill = FirstFillBytes();
    // A stream shorter than the first fill leaves room that FillBuffer must count: with 463048
    // bytes wanted and 100000 read, 363048 are carried over.
    if (filled < fill) shortfall_ = fill - filled;
    buffer_->SetVolume(volume_);
    if (buffer_->Play(true) != 0) {
        InternalStop();
        return false;
    }
    return true;
}

// The flag falls before the signal, so a waiter that wakes and tests starting_ again finds the
// start settled.
void CStreamSound::EndStart() {
    starting_ = false;
    started_.SetEvent();
}

void CStreamSound::WaitForTheStart() {
    for (;;) {
        {
            CCriticalLock lock(&lock_);
            if (!starting_) return;
        }
        // The time limit only guards against a signal another waiter took.
        started_.Wait(50);
    }
}

// A pause makes this return before the worker is joined, so the paused position is kept; ForceStop
// clears the count first to get past that.
int CStreamSound::Stop() {
    {
        CCriticalLock lock(&lock_);
        if (pauseCount_ != 0) return 0;
    }
    worker_.StopThread();
    CCriticalLock lock(&lock_);
    return InternalStop();
}

void CStreamSound::ForceStop() {
    {
        CCriticalLock lock(&lock_);
        pauseCount_ = 0;
    }
    worker_.StopThread();
    CCriticalLock lock(&lock_);
    InternalStop();
}

// Rewinding the reader along with the buffer makes the next Play begin at the start of the data.
// The worker must be joined, or be the caller, because the reader is used here.
int CStreamSound::InternalStop() {
    const int result = buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    if (reader_) reader_->SetCurrentPos(0);
    playPosition_ = 0;
    pauseCount_ = 0;
    return result;
}

int CStreamSound::Pause() {
    // A pause keeps the worker and the reader: a start in hand is made first.
    WaitForTheStart();
    CCriticalLock lock(&lock_);
    // Pauses nest: after two calls of Pause, the first Replay merely lowers the count to 1 and the
    // second starts the buffer again.
    if (pauseCount_ > 0) {
        ++pauseCount_;
        return 0;
    }
    if (buffer_->GetStatus() == 3) {
        pauseCount_ = 1;
        return buffer_->Stop();
    }
    return 0;
}

int CStreamSound::Replay() {
    CCriticalLock lock(&lock_);
    if (pauseCount_ > 0 && --pauseCount_ == 0) return buffer_->Play(true);
    return 0;
}

bool CStreamSound::IsPlay() {
    CCriticalLock lock(&lock_);
    return starting_ || buffer_->GetStatus() == 3;
}

int CStreamSound::SetLoopPlay(bool loop) {
    CCriticalLock lock(&lock_);
    loop_ = loop;
    return 0;
}

bool CStreamSound::IsLoopPlay() {
    CCriticalLock lock(&lock_);
    return loop_;
}

int CStreamSound::SetCurrentPos(int ms) {
    {
        CCriticalLock lock(&lock_);
        if (unit_ == 0) return 1;
        if (ms < 0) return 2;
    }
    // Asked before Stop, which ends the playing state. The reader is moved after Stop, because
    // Stop rewinds it.
    const bool wasPlaying = IsPlay();
    Stop();
    {
        CCriticalLock lock(&lock_);
        reader_->SetCurrentPos(ms);
        // Wraps a time beyond the end: 5000 ms at 176400 bytes per second is 882000 bytes, which
        // in a stream of 352800 leaves 176400, one second in. fileBytes_ is not 0 here, as Open
        // sets it together with unit_.
        playPosition_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * unit_ / 1000 % fileBytes_);
    }
    return wasPlaying ? Play() : 0;
}

// Derived from the play cursor's progress and not from the reader, which has decoded up to some
// seconds ahead of what is heard.
int CStreamSound::GetCurrentPos() {
    CCriticalLock lock(&lock_);
    if (unit_ == 0) return -1;
    return static_cast<int>(static_cast<std::uint64_t>(playPosition_) * 1000 / unit_);
}

int CStreamSound::GetLength() {
    CCriticalLock lock(&lock_);
    return reader_ ? reader_->GetLength() : -1;
}

int CStreamSound::SetVolume(int volume) {
    CCriticalLock lock(&lock_);
    volume_ = volume;
    return buffer_->SetVolume(volume);
}

int CStreamSound::GetVolume() {
    CCriticalLock lock(&lock_);
    return volume_;
}

std::string CStreamSound::GetFileName() {
    CCriticalLock lock(&lock_);
    return name_;
}

smart_ptr<CDirectSoundBuffer> CStreamSound::GetSoundBuffer() {
    CCriticalLock lock(&lock_);
    return buffer_;
}

bool CStreamSound::IsStarting() {
    CCriticalLock lock(&lock_);
    return starting_;
}

int CStreamSound::Restore() {
    std::string name;
    {
        CCriticalLock lock(&lock_);
        if (name_.empty() || buffer_->GetStatus() != 1) return 0;
        // A copy is needed because Open begins with Close, which clears name_; a reference to the
        // member would be emptied before it was used.
        name = name_;
    }
    Stop();
    Open(name);
    return 0;
}

// Loops because a reader may deliver less than asked in one call. A count below bytes therefore
// means that the reader ended or failed, and 0 that it had nothing left.
long long CStreamSound::ReadInto(std::uint8_t* target, std::uint32_t bytes) {
    std::uint32_t done = 0;
    while (done < bytes) {
        const int got = reader_->Read(target + done, bytes - done);
        if (got <= 0) break;
        if (static_cast<std::uint32_t>(got) > bytes - done) return -1;
        done += static_cast<std::uint32_t>(got);
    }
    return done;
}

std::uint32_t CStreamSound::FirstFillBytes() const {
    // 2.625 seconds, in whole 4-byte steps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(unit_) * 21 / 8) & ~3u;
}

int CStreamSound::MakeRing(smart_ptr<CDirectSoundBuffer>& ring, std::uint32_t& filled) {
    if (name_.empty() || unit_ == 0) return 1;
    const platform::WaveFormat* format = reader_->GetFormat();
    if (!format) return 2;
    ring = output_->CreateSoundBuffer();
    if (ring->Create(ring_, format, true, output_->GetOptions()) != 0) return 3;
    ring->SetCurrentPosition(0);

    const std::uint32_t fill = FirstFillBytes();
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (ring->Lock(0, fill, &first, &firstBytes, &second, &secondBytes) != 0) return 4;
    long long got = ReadInto(static_cast<std::uint8_t*>(first), firstBytes);
    // The second part is read only when the first was filled; a short first part means the data
    // has ended.
    if (got == firstBytes && second) {
        const long long more = ReadInto(static_cast<std::uint8_t*>(second), secondBytes);
        got = more < 0 ? -1 : got + more;
    }
    if (got < 0) {
        ring->Unlock(first, firstBytes, second, secondBytes);
        return 5;
    }
    if (ring->Unlock(first, firstBytes, second, secondBytes) != 0) return 6;
    filled = static_cast<std::uint32_t>(got);
    return 0;
}

// True tells the caller to end, as EndPhase does. FillBuffer ignores the result, because RunWorker
// tests IsRunning on its next turn.
bool CStreamSound::WaitTick() {
    try {
        return worker_.Wait(kPollMs);
    } catch (const CInterruptedException&) {
        return true;
    }
}

// A cursor lower than last time is taken as one wrap: in a ring of 529200, going from 500000 to
// 20000 counts as 49200 bytes. This needs a look at the cursor more than once per round of the
// ring. The modulo keeps the position within the file when the stream loops.
bool CStreamSound::TrackPlayCursor(std::uint32_t play) {
    const bool wrapped = play < lastPlay_;
    const std::uint32_t moved = wrapped ? play + ring_ - lastPlay_ : play - lastPlay_;
    playPosition_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(playPosition_) + moved) % fileBytes_);
    lastPlay_ = play;
    return wrapped;
}

// Refills as much as the write cursor has advanced since the last refill, plus the room left
// unfilled before. Each wait first leaves the lock, so that callers are not held up for the tick.
int CStreamSound::FillBuffer() {
    CCriticalLock lock(&lock_);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (buffer_->GetCurrentPosition(&play, &write) != 0) return 3;
    if (write == lastWrite_) {
        lock.Leave();
        WaitTick();
        return 0;
    }
    std::uint32_t advance = write - lastWrite_ + (write < lastWrite_ ? ring_ : 0) + shortfall_;
    // Refills wait for half a second of room. lastWrite_ is left alone here, so the advance goes
    // on growing from turn to turn.
    if (advance < unit_ / 2) {
        lock.Leave();
        WaitTick();
        return 0;
    }
    shortfall_ = 0;
    // Never write past the play cursor.
    if (writePosition_ + advance > ring_)
        advance = std::min(advance, ring_ - writePosition_ + play);
    else if (writePosition_ < play && play < writePosition_ + advance)
        advance = play - writePosition_;
    advance &= ~3u;
    lastWrite_ = write;
    if (advance == 0) {
        lock.Leave();
        WaitTick();
        return 0;
    }

    // Decoded into scratch_ before the ring is locked, so the end of data or a reader's error
    // leaves no lock to undo.
    scratch_.resize(advance);
    const long long got = ReadInto(scratch_.data(), advance);
    if (got < 0) return 2;
    if (got == 0) {
        // End of data: keep the room counted, so that a looping stream fills
        // it as soon as the reader has gone back to the start.
        shortfall_ = advance;
        return 1;
    }
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (buffer_->Lock(writePosition_, advance, &first, &firstBytes, &second, &secondBytes) != 0) return 3;
    const std::uint32_t bytes = static_cast<std::uint32_t>(got);
    const std::uint32_t head = std::min(bytes, firstBytes);
    std::memcpy(first, scratch_.data(), head);
    if (second && bytes > head) std::memcpy(second, scratch_.data() + head, std::min(bytes - head, secondBytes));
    if (buffer_->Unlock(first, firstBytes, second, secondBytes) != 0) return 4;
    writePosition_ = (writePosition_ + bytes) % ring_;
    // With 88200 bytes wanted and 30000 read, 58200 are carried over, and the next refill is due
    // after 30000 more bytes of cursor movement.
    if (bytes < advance) shortfall_ += advance - bytes;
    return 0;
}

void CStreamSound::RunWorker() {
    if (!Begin()) return;
    while (worker_.IsRunning()) {
        {
            CCriticalLock lock(&lock_);
            std::uint32_t play = 0;
            if (buffer_->GetCurrentPosition(&play, nullptr) == 0) TrackPlayCursor(play);
        }
        const int result = FillBuffer();
        if (result == 0) continue;
        CCriticalLock lock(&lock_);
        if (result != 1) {
            InternalStop();
            return;
        }
        if (!loop_) {
            // EndPhase takes the lock itself and waits between looks at the cursor, which must not
            // happen with this lock still held.
            lock.Leave();
            EndPhase();
            return;
        }
        reader_->SetCurrentPos(0);
    }
}

bool CStreamSound::Clear(std::uint32_t offset, std::uint32_t bytes) {
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (buffer_->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes) != 0) return false;
    std::memset(first, silence_, firstBytes);
    if (second) std::memset(second, silence_, secondBytes);
    return buffer_->Unlock(first, firstBytes, second, secondBytes) == 0;
}

// Lets the data already in the ring play out, then stops and rewinds. With end at 100000 and play
// at 400000 in a ring of 529200, the cursor still has 129200 bytes to the ring's end and 100000
// after it, so the span from 100000 to 400000 is silenced.
void CStreamSound::EndPhase() {
    bool mustWrap = false;
    std::uint32_t end = 0;
    {
        CCriticalLock lock(&lock_);
        end = writePosition_;
        std::uint32_t play = 0;
        if (buffer_->GetCurrentPosition(&play, nullptr) != 0) {
            InternalStop();
            return;
        }
        TrackPlayCursor(play);
        if (play == end) {
            // Everything written has been played.
            InternalStop();
            return;
        }
        // Silence after the end of the data; when the cursor is beyond it,
        // it has to come round the ring first.
        mustWrap = play > end;
        if (!Clear(end, mustWrap ? play - end : ring_ - end)) {
            InternalStop();
            return;
        }
    }
    while (worker_.IsRunning()) {
        CCriticalLock lock(&lock_);
        std::uint32_t play = 0;
        if (buffer_->GetCurrentPosition(&play, nullptr) != 0) {
            InternalStop();
            return;
        }
        if (play == lastPlay_) {
            lock.Leave();
            if (WaitTick()) return;
            continue;
        }
        if (TrackPlayCursor(play)) mustWrap = false;
        // Until the wrap has been seen, a cursor above end is still in front of unplayed data and
        // does not mean the sound is over.
        if (!mustWrap && play >= end) {
            InternalStop();
            return;
        }
    }
}
