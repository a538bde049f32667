/*
 * Turns the bytes of a standard MIDI file into one time-ordered list of channel events, each
 * stamped in microseconds. The tracks are first read into a common list of raw events in ticks,
 * which is sorted. One pass over it then builds the tempo map and converts each event with the
 * tempos met so far, so the sort must come before any conversion. A result other than 0 can leave
 * the object partly filled.
 */
#include "sound/midi_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // 120 beats a minute

std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A track's bytes, read with bounds checks.
struct Reader {
    const std::uint8_t* p;
    std::size_t size;
    std::size_t at = 0;
    bool Byte(std::uint8_t& out) {
        if (at >= size) return false;
        out = p[at++];
        return true;
    }
    // Variable-length number: at most 4 bytes.
    bool Number(std::uint32_t& out) {
        // Seven bits a byte, highest first, with the top bit meaning that more follow: 0x81 0x48
        // gives 1 << 7 | 0x48 = 200. A fourth byte that still has the top bit set is an error.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Skip(std::uint32_t n) {
        // Compared with what is left rather than adding n to at, which could overflow; at never
        // passes size, so the subtraction cannot wrap.
        if (n > size - at) return false;
        at += n;
        return true;
    }
};

struct RawEvent {
    std::uint64_t tick;
    int order;  // tempo changes before notes of the same tick
    std::uint32_t tempo;
    MidiEvent event;
};

int DataBytes(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    // Program change and channel pressure carry one data byte, the other channel messages two.
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// 0, or 2 when the track is damaged.
int ReadTrack(Reader track, std::vector<RawEvent>& out, std::uint64_t& endTick) {
    std::uint64_t tick = 0;
    // The last channel status, reused when an event starts with a data byte; 0 means there is none
    // to reuse.
    std::uint8_t running = 0;
    while (track.at < track.size) {
        std::uint32_t delta;
        if (!track.Number(delta)) return 2;
        tick += delta;
        std::uint8_t first;
        if (!track.Byte(first)) return 2;
        if (first == 0xFF) {
            std::uint8_t type;
            std::uint32_t length;
            if (!track.Byte(type) || !track.Number(length) || length > track.size - track.at) return 2;
            const std::uint8_t* body = track.p + track.at;
            track.Skip(length);
            // The end-of-track event's own delta is already in tick, so silence after the last
            // note counts towards the length.
            if (type == 0x2F) break;
            // A tempo of 0 would stop time; it is left out.
            if (type == 0x51 && length == 3) {
                // Microseconds per quarter note, high byte first: 07 A1 20 is 500000.
                const std::uint32_t tempo = static_cast<std::uint32_t>(body[0]) << 16 | body[1] << 8 | body[2];
                if (tempo != 0) out.push_back({tick, 0, tempo, MidiEvent()});
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            std::uint32_t length;
            if (!track.Number(length) || !track.Skip(length)) return 2;
            running = 0;
            continue;
        }
        if (first >= 0xF0) return 2;  // system common/real-time bytes do not belong in a file
        MidiEvent event;
        event.tick = tick;
        std::uint8_t data1;
        if (first & 0x80) {
            running = first;
            if (!track.Byte(data1)) return 2;
        } else {
            // The byte just read is already the first data byte, so it is not read again.
            if (!running) return 2;
            data1 = first;
        }
        event.status = running;
        event.data1 = data1 & 0x7F;
        if (DataBytes(running) == 2) {
            std::uint8_t data2;
            if (!track.Byte(data2)) return 2;
            event.data2 = data2 & 0x7F;
        }
        out.push_back({tick, 1, 0, event});
    }
    endTick = std::max(endTick, tick);
    return 0;
}

}  // namespace

int CMidiFile::Parse(const std::uint8_t* data, std::size_t size) {
    *this = CMidiFile();
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0) return 1;
    const std::uint32_t headerLength = Be32(data + 4);
    if (headerLength < 6 || headerLength > size - 8) return 2;
    format_ = data[8] << 8 | data[9];
    const int declaredTracks = data[10] << 8 | data[11];
    const std::uint8_t divHigh = data[12], divLow = data[13];
    if (divHigh & 0x80) {
        // The high byte is a negative frame rate: 0xE7 is -25, so 25 frames a second, and with 40
        // ticks a frame that makes 1000 ticks a second.
        const int framesPerSecond = -static_cast<std::int8_t>(divHigh);
        ticksPerSecond_ = static_cast<std::uint32_t>(framesPerSecond) * divLow;
        if (ticksPerSecond_ == 0) return 2;
    } else {
        ticksPerQuarter_ = static_cast<std::uint32_t>(divHigh) << 8 | divLow;
        if (ticksPerQuarter_ == 0) return 2;
    }
    if (format_ > 1 || declaredTracks == 0) return 3;

    std::vector<RawEvent> raw;
    std::uint64_t endTick = 0;
    std::size_t at = 8 + headerLength;
    while (at + 8 <= size && tracks_ < declaredTracks) {
        const std::uint32_t length = Be32(data + at + 4);
        // The loop condition guarantees the 8 header bytes, so this subtraction cannot wrap.
        // Chunks that are not MTrk are stepped over and not counted.
        if (length > size - at - 8) return 2;
        if (std::memcmp(data + at, "MTrk", 4) == 0) {
            if (ReadTrack(Reader{data + at + 8, length}, raw, endTick) != 0) return 2;
            ++tracks_;
        }
        at += 8 + length;
    }
    if (tracks_ == 0) return 3;

    // Stable, so events of the same tick keep their order within a track, and earlier tracks come
    // first.
    std::stable_sort(raw.begin(), raw.end(), [](const RawEvent& a, const RawEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    // An entry at tick 0 is there before any conversion, so TickToMicros finds a tempo for every
    // tick.
    tempos_.push_back({0, 0, kDefaultTempo});
    for (const RawEvent& r : raw) {
        if (r.order == 0) {
            // Taken before the list changes, so the time up to this tick is measured at the old
            // tempo. A second tempo at the same tick replaces the first.
            const std::uint64_t micros = TickToMicros(r.tick);
            if (tempos_.back().tick == r.tick) tempos_.pop_back();
            tempos_.push_back({r.tick, micros, r.tempo});
            continue;
        }
        MidiEvent event = r.event;
        event.micros = TickToMicros(event.tick);
        events_.push_back(event);
    }
    lengthMicros_ = TickToMicros(endTick);
    return 0;
}

std::uint64_t CMidiFile::TickToMicros(std::uint64_t tick) const {
    // Ticks of a fixed length in time: the tempo map plays no part.
    if (ticksPerSecond_ != 0) return tick * 1000000 / ticksPerSecond_;
    if (tempos_.empty() || ticksPerQuarter_ == 0) return 0;
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                               [](std::uint64_t t, const Tempo& tempo) { return t < tempo.tick; });
    // The last tempo at or before the tick. With 480 ticks a quarter and a tempo of 250000 set at
    // tick 960, at 1000000 microseconds, tick 1200 gives 1000000 + 240 * 250000 / 480 = 1125000.
    const Tempo& tempo = *(it - 1);
    return tempo.micros + (tick - tempo.tick) * tempo.microsPerQuarter / ticksPerQuarter_;
}
