// The Ogg plug-in's stream on any file: refused, or a mono or stereo 16-bit
// format with a length, PCM in whole sample frames up to the end, and again
// after a seek to the middle and one back to the start. The file is written
// to a folder of the run's own, as the plug-in reads only files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "plugins/teskogg/vorbis_stream.h"

namespace {

// Reads up to `limit` bytes in pieces of an odd size; every piece is whole
// frames and no more than asked.
std::size_t ReadAll(CVorbisStream& stream, std::size_t limit) {
    const platform::WaveFormat& format = *stream.GetFormat();
    std::vector<std::uint8_t> buffer(4099);
    std::size_t total = 0;
    while (total < limit) {
        const int n = stream.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (n < 0 || static_cast<std::size_t>(n) > buffer.size() || n % format.blockAlign != 0) std::abort();
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_rig::ScratchFolder& folder = fuzz_rig::Scratch();
    folder.Write("a.ogg", data, size);
    CVorbisStream stream;
    const int loaded = stream.Load(folder.Host("a.ogg"));
    if (loaded != 0) {
        if (loaded < 1 || loaded > 3 || stream.GetFormat() || stream.GetLength() != -1) std::abort();
        return 0;
    }
    const platform::WaveFormat* format = stream.GetFormat();
    if (!format || (format->channels != 1 && format->channels != 2) || format->bitsPerSample != 16 ||
        format->blockAlign != 2 * format->channels || format->samplesPerSec == 0)
        std::abort();
    const int length = stream.GetLength();
    if (length < 0) std::abort();
    // Decoding is bounded: a few seconds of stereo at most.
    constexpr std::size_t kLimit = 1u << 20;
    ReadAll(stream, kLimit);
    // A damaged stream may refuse a seek; it still reads whole frames after.
    for (const int ms : {length / 2, 0}) {
        stream.SetCurrentPos(ms);
        stream.GetCurrentPos();
        ReadAll(stream, kLimit / 4);
    }
    stream.Close();
    if (stream.GetFormat()) std::abort();
    return 0;
}
