#include "sound/sound_factory.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "frame/file.h"
#include "sound/direct_music.h"
#include "sound/direct_sound.h"
#include "sound/midi_output.h"
#include "sound/wave_output.h"
#include "sound/wave_sound.h"

CDirectSound* CDirectSoundCreator::Create() { return new CDirectSound; }

CDirectMusic* CDirectMusicCreator::Create(CDirectSound* device) {
    return CDirectMusic::CanUseDirectMusic() ? new CDirectMusic(device) : nullptr;
}

CWaveOutputDirectSound* CWaveOutputCreator::Create(CDirectSound* device) { return new CWaveOutputDirectSound(device); }

namespace {

// One device of the factory: made by its creator on the first reference,
// deleted when the last is dropped, or with the factory's state when
// references are still held (sounds released after the factory).
template <class Device>
class CountedDevice {
public:
    // `make` answers a new device, or null when none can be made now.
    template <class Make>
    void AddRef(Make make) {
        if (count_++ == 0) device_.reset(make());
    }
    void Release() {
        if (count_ > 0 && --count_ == 0) device_.reset();
    }
    Device* Get() const { return device_.get(); }
    int Count() const { return count_; }

private:
    std::unique_ptr<Device> device_;
    int count_ = 0;
};

}  // namespace

// Everything the factory owns, shared with the deleters of its sounds so
// that a sound released after the factory still finds its devices. The
// devices are the last members, so they go first, and in the reverse of
// their order: the ones on the sound device before it.
struct CSoundFactory::State {
    CDirectSoundCreator directSoundCreator;
    CDirectMusicCreator directMusicCreator;
    CWaveOutputCreator waveOutputCreator;
    std::list<ISound*> sounds;
    int primaryMidiKind = 2;
    int fallbackMidiKind = 1;
    smart_ptr<CSoundBufferOptions> options;
    bool streamMode = false;
    CountedDevice<CDirectSound> directSound;
    CountedDevice<CDirectMusic> directMusic;
    CountedDevice<CWaveOutputDirectSound> waveOutput;

    void AddRefDirectSound() {
        directSound.AddRef([&] { return directSoundCreator.Create(); });
    }
    void ReleaseDirectSound() { directSound.Release(); }

    // The MIDI device and the wave output each hold the sound device they
    // play on.
    void AddRefDirectMusic() {
        AddRefDirectSound();
        directMusic.AddRef([&] { return directMusicCreator.Create(directSound.Get()); });
    }
    void ReleaseDirectMusic() {
        if (directMusic.Count() <= 0) return;
        directMusic.Release();
        ReleaseDirectSound();
    }

    void AddRefWaveOutput() {
        AddRefDirectSound();
        waveOutput.AddRef([&] { return waveOutputCreator.Create(directSound.Get()); });
    }
    void ReleaseWaveOutput() {
        if (waveOutput.Count() <= 0) return;
        waveOutput.Release();
        ReleaseDirectSound();
    }
};

namespace {

using State = CSoundFactory::State;

// One reference to a device of the factory, taken when the handle is made
// and dropped exactly once: by Drop or when the handle goes.
class DeviceReference {
public:
    DeviceReference() = default;
    DeviceReference(std::shared_ptr<State> state, void (State::*addRef)(), void (State::*release)())
        : state_(std::move(state)), release_(release) {
        ((*state_).*addRef)();
    }
    DeviceReference(DeviceReference&&) noexcept = default;
    DeviceReference& operator=(DeviceReference&& other) noexcept {
        if (this != &other) {
            Drop();
            state_ = std::move(other.state_);
            release_ = other.release_;
        }
        return *this;
    }
    ~DeviceReference() { Drop(); }

    void Drop() {
        if (std::shared_ptr<State> state = std::move(state_)) ((*state).*release_)();
    }

private:
    std::shared_ptr<State> state_;
    void (State::*release_)() = nullptr;
};

// Unlists and deletes a sound when its last handle goes, then drops the
// device reference it held.
class SoundDeleter : public SmartPtrRefBlock {
public:
    SoundDeleter(std::shared_ptr<State> state, ISound* sound, DeviceReference device)
        : state_(std::move(state)), sound_(sound), device_(std::move(device)) {}

    void Delete() override {
        auto& sounds = state_->sounds;
        auto it = std::find(sounds.begin(), sounds.end(), sound_);
        if (it != sounds.end()) sounds.erase(it);
        delete sound_;
        device_.Drop();
    }

private:
    std::shared_ptr<State> state_;
    ISound* sound_;
    DeviceReference device_;
};

smart_ptr<ISound> NullSound() { return MakeSmart<CNullSound>(); }

}  // namespace

CSoundFactory::CSoundFactory() : state_(std::make_shared<State>()) {
    state_->options = MakeSmart<CSoundBufferOptions>();
    state_->options->SetStreamFactory(MakeSmart<CSoundStreamFactory>());
}

CSoundFactory::~CSoundFactory() = default;

smart_ptr<ISound> CSoundFactory::Create(const std::string& name) {
    std::string suffix = CFile::GetSuffix(name);
    CFile::ToLower(suffix);
    smart_ptr<ISound> sound = suffix == "mid" ? CreateMIDI() : CreateWave();
    sound->Open(name);
    return sound;
}

smart_ptr<ISound> CSoundFactory::CreateWave() {
    smart_ptr<ISound> sound = CreateSound(3);
    return sound ? sound : NullSound();
}

smart_ptr<ISound> CSoundFactory::CreateMIDI() {
    smart_ptr<ISound> sound = CreateSound(state_->primaryMidiKind);
    if (!sound) sound = CreateSound(state_->fallbackMidiKind);
    return sound ? sound : NullSound();
}

smart_ptr<ISound> CSoundFactory::CreateSound(int kind) {
    ISound* sound = nullptr;
    DeviceReference device;
    switch (kind) {
        case 0: sound = new CNullSound; break;
        case 3: {
            if (!CDirectSound::CanUseDirectSound()) return smart_ptr<ISound>();
            device = DeviceReference(state_, &State::AddRefWaveOutput, &State::ReleaseWaveOutput);
            GetWaveOutput()->SetOptions(GetOptions());
            auto* wave = new CWaveSound(GetWaveOutput());
            wave->SetStreamMode(IsStreamMode());
            sound = wave;
            break;
        }
        case 1:
        case 2: {
            // Both MIDI kinds play on the shared MIDI device.
            if (kind == 2 ? !CDirectMusic::CanUseDirectMusic() : !CMIDIOutputDM::CanUseMIDI())
                return smart_ptr<ISound>();
            device = DeviceReference(state_, &State::AddRefDirectMusic, &State::ReleaseDirectMusic);
            CDirectMusic* music = GetDirectMusic();
            if (!music || music->GetStatus() != 0) return smart_ptr<ISound>();
            if (kind == 2)
                sound = new CMIDIOutputDM(music);
            else
                sound = new CMIDIOutputMCI(music);
            break;
        }
        default: return smart_ptr<ISound>();
    }
    smart_ptr<ISound> handle;
    handle.Add(sound, true, 1, false, new SoundDeleter(state_, sound, std::move(device)));
    state_->sounds.push_back(sound);
    return handle;
}

std::list<ISound*>& CSoundFactory::GetSoundList() { return state_->sounds; }
void CSoundFactory::AddRefDirectSound() { state_->AddRefDirectSound(); }
void CSoundFactory::ReleaseDirectSound() { state_->ReleaseDirectSound(); }
CDirectSound* CSoundFactory::GetDirectSound() { return state_->directSound.Get(); }
void CSoundFactory::AddRefDirectMusic() { state_->AddRefDirectMusic(); }
void CSoundFactory::ReleaseDirectMusic() { state_->ReleaseDirectMusic(); }
CDirectMusic* CSoundFactory::GetDirectMusic() { return state_->directMusic.Get(); }
void CSoundFactory::AddRefWaveOutput() { state_->AddRefWaveOutput(); }
void CSoundFactory::ReleaseWaveOutput() { state_->ReleaseWaveOutput(); }
CWaveOutputDirectSound* CSoundFactory::GetWaveOutput() { return state_->waveOutput.Get(); }

void CSoundFactory::SetMIDIKinds(int primary, int fallback) {
    state_->primaryMidiKind = primary;
    state_->fallbackMidiKind = fallback;
}

smart_ptr<CSoundBufferOptions> CSoundFactory::GetOptions() { return state_->options; }

void CSoundFactory::SetOptions(smart_ptr<CSoundBufferOptions> options) {
    if (options == state_->options) return;
    state_->options = options;
}

void CSoundFactory::SetStreamMode(bool on) { state_->streamMode = on; }
bool CSoundFactory::IsStreamMode() { return state_->streamMode; }

smart_ptr<CSoundStreamFactory> CSoundFactory::GetStreamFactory() {
    return state_->options ? state_->options->GetStreamFactory() : smart_ptr<CSoundStreamFactory>();
}

int CSoundFactory::GetDirectSoundCount() const { return state_->directSound.Count(); }
int CSoundFactory::GetDirectMusicCount() const { return state_->directMusic.Count(); }
int CSoundFactory::GetWaveOutputCount() const { return state_->waveOutput.Count(); }
