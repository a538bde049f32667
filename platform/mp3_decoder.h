#pragma once
// MPEG audio decoding from a memory image (the file may come from an
// archive), to interleaved 16-bit PCM. The decoder scans the whole image once
// when it opens, so the length is exact in sample frames and seeking lands on
// the requested frame, from which on it gives the very samples a decode from
// the start gives; encoder delay and padding are left out where the stream
// records them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Mp3Decoder {
public:
    // The image is not copied: it must outlive the decoder. Null when the
    // bytes hold no decodable MPEG audio; error then says why (UTF-8 text of
    // the decoder library).
    static std::unique_ptr<Mp3Decoder> Open(const std::uint8_t* image, std::size_t size, std::string& error);
    virtual ~Mp3Decoder() = default;

    virtual std::uint32_t Rate() const = 0;
    virtual std::uint16_t Channels() const = 0;
    // Sample frames in the whole stream.
    virtual std::uint64_t LengthFrames() const = 0;
    // The next frame Read delivers.
    virtual std::uint64_t TellFrame() const = 0;
    // False when frame lies beyond the end.
    virtual bool SeekFrame(std::uint64_t frame) = 0;
    // Whole frames of 16-bit samples into out; the bytes written, 0 at the end.
    virtual std::size_t Read(void* out, std::size_t bytes) = 0;
};

}  // namespace platform
