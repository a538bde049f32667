#pragma once
// CMidiFile: a standard MIDI file (format 0 or 1) read into one time-ordered
// list of channel messages, each with its tick and its time through the
// tempo map. SysEx and meta events other than tempo and end of track are
// skipped. The length is the time of the last track's end.

#include <cstdint>
#include <vector>

struct MidiEvent {
    std::uint64_t tick = 0;
    std::uint64_t micros = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

class CMidiFile {
public:
    // 0 read; 1 not a standard MIDI file; 2 damaged (a chunk past the end,
    // a variable-length number over 4 bytes, data without a running status,
    // a division of 0); 3 format 2 or no tracks.
    int Parse(const std::uint8_t* data, std::size_t size);

    const std::vector<MidiEvent>& Events() const { return events_; }
    std::uint64_t LengthMicros() const { return lengthMicros_; }
    int LengthMs() const { return static_cast<int>(lengthMicros_ / 1000); }
    // The time of a tick through the tempo map.
    std::uint64_t TickToMicros(std::uint64_t tick) const;
    int GetTrackCount() const { return tracks_; }

private:
    struct Tempo {
        std::uint64_t tick;
        std::uint64_t micros;
        std::uint32_t microsPerQuarter;
    };

    std::vector<MidiEvent> events_;
    std::vector<Tempo> tempos_;
    std::uint64_t lengthMicros_ = 0;
    int format_ = 0;
    int tracks_ = 0;
    // Ticks per quarter note, or 0 with SMPTE timing.
    std::uint32_t ticksPerQuarter_ = 0;
    // SMPTE: ticks per second.
    std::uint32_t ticksPerSecond_ = 0;
};
