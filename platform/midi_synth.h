#pragma once
// A General MIDI synthesiser: takes channel messages and renders stereo
// samples at a given rate. It stands where the host's MIDI devices were, and
// plays with a sound font from the system (the one named by MORVEL_SOUNDFONT,
// else the General MIDI fonts Debian installs). Without a sound font there is
// no synthesiser. Not thread-safe: the owner serialises calls.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MidiSynth {
public:
    // Null when no synthesiser can be made (error says why, UTF-8).
    static std::unique_ptr<MidiSynth> Create(std::uint32_t rate, std::string& error);
    // The sound font Create loads; empty when there is none.
    static std::string SoundFontPath();
    // Replaces the search: path is the only font tried (an empty path means
    // none at all); Reset goes back to searching.
    static void SetSoundFontPath(const std::string& path);
    static void ResetSoundFontPath();

    virtual ~MidiSynth() = default;

    // One channel message: status 0x80..0xEF with its data bytes.
    virtual void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // Silences every voice at once and resets the controllers.
    virtual void AllSoundsOff() = 0;
    virtual std::uint32_t Rate() const = 0;
    virtual void SetRate(std::uint32_t rate) = 0;
    // Adds frames of output, scaled by gain, to mix (interleaved, 1 or 2
    // channels, on the scale of 16-bit samples).
    virtual void Render(float* mix, std::uint32_t frames, std::uint16_t channels, float gain) = 0;
    // Voices sounding now (for tests and the benchmark).
    virtual int ActiveVoices() = 0;
};

}  // namespace platform
