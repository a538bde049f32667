// The MPEG audio file header reader on any bytes: refused, or a real bitrate
// and rate with the audio inside the image. Small accepted images also go
// through the decoder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mp3_decoder.h"
#include "sound/mpeg_audio_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    MpegAudioInfo info;
    if (ParseMpegAudio(data, static_cast<std::uint32_t>(size), info) != 0) return 0;
    if (info.bitrate == 0 || info.sampleRate == 0 || info.format.blockSize == 0) std::abort();
    if (static_cast<std::uint64_t>(info.skip) + info.audioLength > size) std::abort();
    if (info.dataOffset != info.skip + 4 || info.dataLength + 4 != info.audioLength) std::abort();
    if (size <= 64 * 1024) {
        std::string error;
        if (auto decoder = platform::Mp3Decoder::Open(data + info.skip, info.audioLength, error)) {
            std::vector<std::uint8_t> pcm(4608);
            while (decoder->Read(pcm.data(), pcm.size()) > 0) {
            }
            decoder->SeekFrame(decoder->LengthFrames() / 2);
            decoder->Read(pcm.data(), pcm.size());
        }
    }
    return 0;
}
