/*
 * Renders MIDI through FluidSynth, whose functions are reached through a library object loaded at
 * run time. The static Create picks a sound font, loads the library and then lets the concrete
 * class build its settings and synthesiser; the object is handed out only if all of that worked,
 * so the other methods use the handle without checking it. Channel messages change the
 * synthesiser's state, and Render advances it and adds the result to the caller's mix. The sound
 * font override is process-wide state under a mutex.
 */
#include "platform/midi_synth.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/environment.h"
#include "platform/fluidsynth_library.h"

namespace platform {
namespace {

std::mutex fontMutex;
bool fontOverridden = false;
std::string fontOverride;

bool HostFileExists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The log handlers belong to the whole library, not to one synthesiser, so they are cleared once
// per process; errors and panics keep theirs.
void Quiet(const fluid::Library& fl) {
    static std::once_flag once;
    std::call_once(once, [&fl] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fl.fluid_set_log_function(level, nullptr, nullptr);
    });
}

class FluidSynth final : public MidiSynth {
public:
    explicit FluidSynth(const fluid::Library& library) : fl_(library) {}

    ~FluidSynth() override {
        // The synthesiser goes first because it still refers to the settings it was made from.
        if (synth_) fl_.delete_fluid_synth(synth_);
        if (settings_) fl_.delete_fluid_settings(settings_);
    }

    bool Create(std::uint32_t rate, const std::string& font, std::string& error) {
        Quiet(fl_);
        settings_ = fl_.new_fluid_settings();
        if (!settings_) return Fail(error, "no synthesiser settings");
        fl_.fluid_settings_setnum(settings_, "synth.sample-rate", rate);
        fl_.fluid_settings_setint(settings_, "synth.polyphony", 64);
        // Turns off the library's own locking, which leaves it to the caller to keep calls from
        // overlapping.
        fl_.fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
        synth_ = fl_.new_fluid_synth(settings_);
        if (!synth_) return Fail(error, "no synthesiser");
        if (fl_.fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED)
            return Fail(error, "sound font not loaded");
        rate_ = rate;
        return true;
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
            case 0x80: fl_.fluid_synth_noteoff(synth_, channel, data1); break;
            case 0x90: fl_.fluid_synth_noteon(synth_, channel, data1, data2); break;
            case 0xA0: fl_.fluid_synth_key_pressure(synth_, channel, data1, data2); break;
            case 0xB0: fl_.fluid_synth_cc(synth_, channel, data1, data2); break;
            case 0xC0: fl_.fluid_synth_program_change(synth_, channel, data1); break;
            case 0xD0: fl_.fluid_synth_channel_pressure(synth_, channel, data1); break;
            // Two 7-bit halves, the low one first, make the 14-bit bend: 0 and 64 give 8192, the
            // centre.
            case 0xE0: fl_.fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7); break;
            default: break;
        }
    }

    void AllSoundsOff() override {
        fl_.fluid_synth_all_sounds_off(synth_, -1);
        // Controller 121 resets one channel's controllers; the call above covers all channels with
        // -1, but this one needs a loop over the 16.
        for (int channel = 0; channel < 16; ++channel) fl_.fluid_synth_cc(synth_, channel, 121, 0);
    }

    std::uint32_t Rate() const override { return rate_; }

    void SetRate(std::uint32_t rate) override {
        if (rate == rate_ || rate == 0) return;
        fl_.fluid_synth_set_sample_rate(synth_, static_cast<float>(rate));
        rate_ = rate;
    }

    void Render(float* mix, std::uint32_t frames, std::uint16_t channels, float gain) override {
        // The scratch buffers only grow, so a block no larger than an earlier one allocates
        // nothing.
        if (left_.size() < frames) {
            left_.resize(frames);
            right_.resize(frames);
        }
        std::fill(left_.begin(), left_.begin() + frames, 0.0f);
        std::fill(right_.begin(), right_.begin() + frames, 0.0f);
        fl_.fluid_synth_write_float(synth_, static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0, 1);
        // FluidSynth's floats are nominally within -1..1, so at gain 0.5 a sample of 0.5 adds
        // 8192. Mono gets the mean of both sides.
        const float scale = 32768.0f * gain;
        for (std::uint32_t i = 0; i < frames; ++i) {
            if (channels == 2) {
                mix[2 * i] += left_[i] * scale;
                mix[2 * i + 1] += right_[i] * scale;
            } else {
                mix[i] += 0.5f * (left_[i] + right_[i]) * scale;
            }
        }
    }

    int ActiveVoices() override { return fl_.fluid_synth_get_active_voice_count(synth_); }

private:
    bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

    const fluid::Library& fl_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::uint32_t rate_ = 0;
    std::vector<float> left_, right_;
};

}  // namespace

std::string MidiSynth::SoundFontPath() {
    {
        std::lock_guard<std::mutex> lock(fontMutex);
        // An override whose file cannot be opened yields an empty path rather than falling back to
        // the search.
        if (fontOverridden) return HostFileExists(fontOverride) ? fontOverride : std::string();
    }
    if (const std::string named = EnvironmentValue("MORVEL_SOUNDFONT"); !named.empty() && HostFileExists(named))
        return named;
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"})
        if (HostFileExists(path)) return path;
    return std::string();
}

void MidiSynth::SetSoundFontPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(fontMutex);
    fontOverridden = true;
    fontOverride = path;
}

void MidiSynth::ResetSoundFontPath() {
    std::lock_guard<std::mutex> lock(fontMutex);
    fontOverridden = false;
    fontOverride.clear();
}

std::unique_ptr<MidiSynth> MidiSynth::Create(std::uint32_t rate, std::string& error) {
    const std::string font = SoundFontPath();
    if (font.empty()) {
        error = "no General MIDI sound font";
        return nullptr;
    }
    const fluid::Library* library = fluid::Load(error);
    if (!library) return nullptr;
    auto synth = std::make_unique<FluidSynth>(*library);
    // A half-built synthesiser is freed by its destructor, which skips handles that are still
    // null.
    if (!synth->Create(rate, font, error)) return nullptr;
    return synth;
}

}  // namespace platform
