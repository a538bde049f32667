#pragma once
// CStreamSound: a wave sound played from a ring buffer of three seconds that
// a worker thread refills while it plays (music, long voices). Every
// operation and every step of the worker holds the sound's own lock; the
// lock is never held while waiting for the worker to end.
//
// Play only hands the start over: the worker makes the ring, decodes its
// first 2.6 seconds and starts it, so the frame that starts a piece of music
// goes on meanwhile (a scene's first page is laid out beside it). Until the
// worker has started it the stream counts as playing. On the frame clock the
// frame waits for the worker before time moves on, so the start, and every
// sample after it, falls where a start on the frame thread put it.
//
// What crosses to the sound threads:
// - the worker uses its sound's buffer_ and reader_ through the sound it was
//   made for, under that sound's lock, but for the start it makes (Begin):
//   the reader is its own until then, and the ring it makes is handed to
//   buffer_ under the lock; the sound joins the worker before its handles
//   go;
// - the mixing thread (platform/audio_mixer.h) sees only the platform's
//   audio buffers and synthesisers, held by std::shared_ptr, whose counts
//   are atomic, and reads them under the mixer's lock.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/smart_ptr.h"
#include "frame/thread.h"
#include "sound/sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_stream.h"

class CWaveOutputDirectSound;

class CStreamSound : public ISound {
public:
    explicit CStreamSound(CWaveOutputDirectSound* output);
    ~CStreamSound() override;
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    // 0 (a file that cannot be read shows later as Play failing).
    int Open(const std::string& name) override;
    int Close() override;
    // 0 starting (the worker plays it, or stops it when its ring cannot be
    // made or played); 1 not open, 3 no worker.
    int Play() override;
    int Pause() override;
    int Replay() override;
    // A paused stream stays paused.
    int Stop() override;
    bool IsPlay() override;
    int SetLoopPlay(bool loop) override;
    bool IsLoopPlay() override;
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;
    int GetType() override { return 4; }
    std::string GetFileName() override;
    virtual int Restore();

    // The ring buffer (for tests).
    smart_ptr<CDirectSoundBuffer> GetSoundBuffer();
    // Whether Play has handed a start over that the worker has not made yet.
    bool IsStarting();

private:
    // The worker thread; its body is the refill loop of its sound.
    class Worker : public CThread {
    public:
        explicit Worker(CStreamSound& sound) : sound_(sound) {}
        ~Worker() override { StopThread(); }
        void Run() override { sound_.RunWorker(); }

    private:
        CStreamSound& sound_;
    };

    // A new ring with its first fill read in, in ring and filled: 0 made;
    // 1 not open, 2 no format, 3 no buffer, 4 lock failed, 5 the reader
    // gave more than asked, 6 unlock failed. Lock not held (see Begin).
    int MakeRing(smart_ptr<CDirectSoundBuffer>& ring, std::uint32_t& filled);
    std::uint32_t FirstFillBytes() const;
    // The worker's first step: the start Play handed over, unless a stop
    // came first; false when the stream is not to play on. Takes the lock.
    bool Begin();
    // The start is made or given up (lock held).
    void EndStart();
    // Returns once no start is in hand; lock not held.
    void WaitForTheStart();
    // 0 go on, 1 end of data, 2 the reader gave more than asked, 3 lock
    // failed, 4 unlock failed. Takes the lock itself.
    int FillBuffer();
    void RunWorker();
    void EndPhase();
    // Stops the buffer and rewinds everything; lock held.
    int InternalStop();
    // Stops even a paused sound and joins its worker; lock not held.
    void ForceStop();
    // Adds the cursor's progress to the play position; true when it wrapped.
    // Lock held.
    bool TrackPlayCursor(std::uint32_t play);
    // Reads until bytes are in or the reader ends; -1 when a read gave more
    // than asked.
    long long ReadInto(std::uint8_t* target, std::uint32_t bytes);
    // Writes silence over a span of the ring; false when it could not.
    bool Clear(std::uint32_t offset, std::uint32_t bytes);
    bool WaitTick();

    Worker worker_;
    smart_ptr<CDirectSoundBuffer> buffer_;
    smart_ptr<ISoundStream> reader_;
    CCriticalSection lock_;
    std::uint32_t playPosition_ = 0;
    CWaveOutputDirectSound* output_;
    std::uint32_t lastWrite_ = 0;
    std::uint32_t writePosition_ = 0;
    std::uint32_t shortfall_ = 0;
    std::uint32_t lastPlay_ = 0;
    std::string name_;
    int pauseCount_ = 0;
    std::uint32_t unit_ = 0;
    std::uint32_t fileBytes_ = 0;
    std::uint32_t ring_ = 0;
    int volume_ = 0;
    bool loop_ = false;
    // Play has handed the start to the worker, which has not made it yet.
    bool starting_ = false;
    // Set as each start is made or given up.
    CEvent started_;
    std::uint8_t silence_ = 0;
    std::vector<std::uint8_t> scratch_;
};
