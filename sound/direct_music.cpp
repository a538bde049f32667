/*
 * Plays MIDI pieces by sending their events to one shared synthesiser while the mixer asks for
 * sound. Control calls on a playback change its fields under the device's mutex and leave flags.
 * MixInto, under the same mutex, lets the attached playbacks act on those flags and send the
 * events that fall due, then renders. A playback holds a plain pointer to its device and uses it
 * even in its destructor, so the device must outlive it.
 */
#include "sound/direct_music.h"

#include <algorithm>
#include <cmath>

#include "platform/midi_synth.h"
#include "sound/direct_sound.h"

namespace {

// Events are sent before the slice they fall in is rendered, so one can sound up to a slice early:
// 64 frames are about 1.45 ms at 44100 Hz.
constexpr std::uint32_t kSliceFrames = 64;  // event timing granularity inside a block

std::mutex probeMutex;
int probed = -1;  // -1 not asked yet

}  // namespace

// ---------------------------------------------------------------- playback
// Every operation first brings a paced output up to the present, so that a
// change takes effect at the moment it is made.

CMidiPlayback::CMidiPlayback(CDirectMusic* device) : device_(device) { device_->Attach(this); }

CMidiPlayback::~CMidiPlayback() { device_->Detach(this); }

void CMidiPlayback::SetSequence(std::shared_ptr<const CMidiFile> sequence) {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    // The synthesiser is not touched here; the next Advance silences the notes, and it does so
    // even though running_ is false by then.
    if (running_) pendingSilence_ = true;
    sequence_ = std::move(sequence);
    running_ = finished_ = false;
    micros_ = 0;
    next_ = 0;
}

void CMidiPlayback::Start(std::uint64_t ms, bool loop) {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    pendingSilence_ = true;
    finished_ = false;
    if (!sequence_ || sequence_->LengthMicros() == 0) {
        running_ = false;
        return;
    }
    // A start past the end is clamped to the length, so the next Advance that moves time on
    // finishes the piece or, with loop, wraps it.
    micros_ = std::min(ms * 1000, sequence_->LengthMicros());
    loop_ = loop;
    remainder_ = 0;
    pendingSeek_ = true;
    running_ = true;
}

void CMidiPlayback::SetLoop(bool loop) {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    loop_ = loop;
}

std::uint64_t CMidiPlayback::Halt() {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    if (running_) pendingSilence_ = true;
    running_ = false;
    return micros_ / 1000;
}

bool CMidiPlayback::IsRunning() {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    return running_;
}

std::uint64_t CMidiPlayback::PositionMs() {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    return micros_ / 1000;
}

bool CMidiPlayback::HasFinished() {
    device_->CatchUp();
    std::lock_guard<std::mutex> lock(device_->mutex_);
    return finished_;
}

// Addresses just the channels this playback has sent notes on. Sustain goes off first, since a
// held pedal would keep notes sounding after all notes off.
void CMidiPlayback::Silence(platform::MidiSynth& synth) {
    for (int channel = 0; channel < 16; ++channel) {
        if (!(sounding_ & (1u << channel))) continue;
        synth.Send(static_cast<std::uint8_t>(0xB0 | channel), 64, 0);   // sustain off
        synth.Send(static_cast<std::uint8_t>(0xB0 | channel), 123, 0);  // all notes off
    }
    sounding_ = 0;
}

// Sets the channels as the piece has them at micros: programs, controllers
// and bends before that time are sent, notes are not.
void CMidiPlayback::Seek(platform::MidiSynth& synth, std::uint64_t micros) {
    const auto& events = sequence_->Events();
    next_ = 0;
    // Strictly before: an event exactly at micros, a note included, is left at next_ for Advance
    // to play.
    while (next_ < events.size() && events[next_].micros < micros) {
        const MidiEvent& e = events[next_++];
        const std::uint8_t kind = e.status & 0xF0;
        if (kind == 0xB0 || kind == 0xC0 || kind == 0xE0) synth.Send(e.status, e.data1, e.data2);
    }
    micros_ = micros;
}

void CMidiPlayback::Advance(platform::MidiSynth& synth, std::uint32_t frames, std::uint32_t rate) {
    // Silence comes ahead of the running test so that a halted playback is still quieted, and
    // ahead of the seek so that old notes stop before the channels are set anew.
    if (pendingSilence_) {
        Silence(synth);
        pendingSilence_ = false;
    }
    if (!running_ || !sequence_ || rate == 0) return;
    if (pendingSeek_) {
        Seek(synth, micros_);
        pendingSeek_ = false;
    }
    const auto& events = sequence_->Events();
    const std::uint64_t length = sequence_->LengthMicros();
    // The division's remainder is carried over so that rounding never adds up to drift. At 44100
    // Hz, 64 frames give 64000000 / 44100 = 1451 microseconds with 10900 left; the next slice
    // starts from 64010900 and leaves 21800.
    const std::uint64_t scaled = static_cast<std::uint64_t>(frames) * 1000000 + remainder_;
    remainder_ = scaled % rate;
    std::uint64_t end = micros_ + scaled / rate;
    // One pass for each time the piece ends within these frames. With a length of 1000000 and an
    // end of 1000500, the looped piece restarts and plays up to 500. It terminates because Start
    // refuses a length of 0 and SetSequence clears running_.
    for (;;) {
        while (next_ < events.size() && events[next_].micros < end) {
            const MidiEvent& e = events[next_++];
            if ((e.status & 0xF0) == 0x90) sounding_ |= static_cast<std::uint16_t>(1u << (e.status & 0x0F));
            synth.Send(e.status, e.data1, e.data2);
        }
        if (end < length) break;
        if (!loop_) {
            Silence(synth);
            running_ = false;
            finished_ = true;
            micros_ = length;
            return;
        }
        // The piece starts again from its beginning, in the same block.
        Silence(synth);
        end -= length;
        Seek(synth, 0);
    }
    micros_ = end;
}

// ---------------------------------------------------------------- device

CDirectMusic::CDirectMusic(CDirectSound* device) {
    if (!device || !device->GetDevice()) {
        status_ = 2;
        return;
    }
    mixer_ = device->GetDevice()->Mixer().shared_from_this();
    std::string error;
    synth_ = platform::MidiSynth::Create(mixer_->OutputRate(), error);
    if (!synth_) {
        status_ = 1;
        return;
    }
    status_ = 0;
    // Added last, once the synthesiser exists, because the mixer may call MixInto from here on.
    // The destructor removes the source only for status 0, the one case that gets this far.
    mixer_->AddSource(this, platform::AudioLine::Synth);
}

CDirectMusic::~CDirectMusic() {
    if (mixer_ && status_ == 0) mixer_->RemoveSource(this);
}

bool CDirectMusic::CanUseDirectMusic() {
    std::lock_guard<std::mutex> lock(probeMutex);
    // Creating a synthesiser just to test for one is done once; the answer, failure included,
    // stands until ForgetProbe.
    if (probed < 0) {
        std::string error;
        probed = platform::MidiSynth::Create(44100, error) ? 1 : 0;
    }
    return probed == 1;
}

void CDirectMusic::ForgetProbe() {
    std::lock_guard<std::mutex> lock(probeMutex);
    probed = -1;
}

void CDirectMusic::SetMasterVolume(int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume;
    // Hundredths of a decibel to a linear factor: -2000 gives 10^-1 = 0.1. Values above 0 are held
    // at full volume, and -10000 or less is true silence rather than a tiny gain.
    gain_ = volume <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, std::min(volume, 0) / 2000.0));
}

int CDirectMusic::GetMasterVolume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

// Must be called without mutex_ held: catching up can run MixInto, which locks that mutex itself.
void CDirectMusic::CatchUp() {
    if (mixer_) mixer_->CatchUp();
}

void CDirectMusic::Attach(CMidiPlayback* playback) {
    std::lock_guard<std::mutex> lock(mutex_);
    playbacks_.push_back(playback);
}

void CDirectMusic::Detach(CMidiPlayback* playback) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sent at once rather than flagged, since a playback taken off the list gets no further
    // Advance.
    if (synth_) playback->Silence(*synth_);
    playbacks_.erase(std::remove(playbacks_.begin(), playbacks_.end(), playback), playbacks_.end());
}

void CDirectMusic::MixInto(float* mix, std::uint32_t frames, std::uint32_t rate, std::uint16_t channels) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!synth_) return;
    synth_->SetRate(rate);
    // A block of 150 frames is done as 64, 64 and 22. All playbacks advance before the single
    // Render, so their events sound together in the slice.
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t slice = std::min(kSliceFrames, frames - done);
        for (CMidiPlayback* playback : playbacks_) playback->Advance(*synth_, slice, rate);
        synth_->Render(mix + static_cast<std::size_t>(done) * channels, slice, channels, gain_);
        done += slice;
    }
}
