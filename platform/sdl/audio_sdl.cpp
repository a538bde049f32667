// The sdl sound output: SDL's audio device pulls 16-bit frames from the mixer
// on its own thread. That thread reads SDL's hints as it starts, which SDL
// does not guard: a device is opened only where no other thread changes them
// (the game opens it once its window and renderer stand).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio_device.h"
#include "platform/sdl/sdl_library.h"

namespace platform {
namespace {

using sdl::Sdl;

// Devices open now.
std::atomic<int> openDevices{0};

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() { initialised_ = sdl::OpenLibrary() && Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

    ~SdlAudioDevice() override {
        Close();
        if (initialised_) Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start(std::uint32_t rate, std::uint16_t channels) {
        if (!initialised_) return false;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        id_ = Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id_ == 0) return false;
        ++openDevices;
        channels_ = channels;
        Sdl().SDL_PauseAudioDevice(id_, 0);
        return true;
    }

private:
    static void Pull(void* self, Uint8* stream, int length) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        const auto frames = static_cast<std::uint32_t>(length) / (2u * device->channels_);
        device->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    }

    void Close() {
        if (id_ == 0) return;
        Sdl().SDL_CloseAudioDevice(id_);  // waits for a running callback
        id_ = 0;
        --openDevices;
    }

    bool Reconfigure(std::uint32_t rate, std::uint16_t channels) override {
        // The game sets the format the device opened with as it starts: a
        // reopen would only wait for the device's thread to end a buffer.
        if (id_ != 0 && rate == mixer_->OutputRate() && channels == mixer_->OutputChannels()) return true;
        const std::uint32_t oldRate = mixer_->OutputRate();
        const std::uint16_t oldChannels = mixer_->OutputChannels();
        Close();
        if (mixer_->SetOutputFormat(rate, channels) && Start(rate, channels)) return true;
        mixer_->SetOutputFormat(oldRate, oldChannels);
        Start(oldRate, oldChannels);
        return false;
    }

    bool initialised_ = false;
    SDL_AudioDeviceID id_ = 0;
    std::uint16_t channels_ = 2;
};

std::shared_ptr<SdlAudioDevice> StartDevice() {
    auto device = std::make_shared<SdlAudioDevice>();
    if (!device->Start(44100, 2)) return nullptr;
    return device;
}

// The device a probe opened, kept for the next open to take over: closing a
// device waits for its thread to finish a buffer (with some drivers a whole
// buffer's time), and the game opens the real one right after asking. While
// a device is open, there is an output: a probe opens no second one (which
// a driver without mixing of several clients would refuse).
std::mutex probedMutex;
std::shared_ptr<SdlAudioDevice>& ProbedDevice() {
    static std::shared_ptr<SdlAudioDevice> device;
    return device;
}

}  // namespace

std::shared_ptr<AudioDevice> OpenSdlAudioDevice() {
    {
        std::lock_guard<std::mutex> lock(probedMutex);
        if (auto probed = std::move(ProbedDevice())) return probed;
    }
    return StartDevice();
}

bool ProbeSdlAudioDevice() {
    std::lock_guard<std::mutex> lock(probedMutex);
    if (openDevices > 0) return true;
    ProbedDevice() = StartDevice();
    return ProbedDevice() != nullptr;
}

}  // namespace platform
