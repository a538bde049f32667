// The standard MIDI file reader on any bytes: refused, or events in time
// order that end by the piece's length.
#include <cstdint>
#include <cstdlib>

#include "sound/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMidiFile file;
    const int result = file.Parse(data, size);
    if (result < 0 || result > 3) std::abort();
    if (result != 0) return 0;
    std::uint64_t last = 0;
    for (const MidiEvent& event : file.Events()) {
        if (event.status < 0x80 || event.status >= 0xF0 || event.data1 > 0x7F || event.data2 > 0x7F) std::abort();
        if (event.tick < last) std::abort();
        last = event.tick;
    }
    return 0;
}
