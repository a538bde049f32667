#include "platform/mp3_decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A layer III frame may take its data from the bit reservoir of the frames
// before it (up to 511 bytes back, two dozen of the smallest frames), and
// its filters carry over from the frame before. After a seek the decoder
// runs through this many frames first, discarding them, so that the frame
// sought comes out as a decode from the start gives it.
constexpr long kPreFrames = 32;
// The synthesis filter works on a ring of 16 slots that turns by a fixed
// step per frame; a seek lands on a frame whose index is a multiple of this,
// so that the ring stands where a decode from the start has it and the
// rounding of every sample after it is the same.
constexpr off_t kFrameAlignment = 16;

// The image as the decoder library's reader sees it.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

ssize_t ReadMemory(void* handle, void* buffer, size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const std::size_t n = std::min(bytes, reader->size - reader->at);
    std::memcpy(buffer, reader->data + reader->at, n);
    reader->at += n;
    return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<off_t>(reader->at);
    if (whence == SEEK_END) base = static_cast<off_t>(reader->size);
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(reader->size)) return -1;
    reader->at = static_cast<std::size_t>(target);
    return target;
}

class Mpg123Decoder final : public Mp3Decoder {
public:
    Mpg123Decoder(const std::uint8_t* image, std::size_t size) : reader_{image, size} {}
    ~Mpg123Decoder() override {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }

    bool Open(std::string& error) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int code = MPG123_OK;
        handle_ = mpg123_new(nullptr, &code);
        if (!handle_) return Fail(error, mpg123_plain_strerror(code));
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        mpg123_param(handle_, MPG123_PREFRAMES, kPreFrames, 0);
        // Whatever the stream's rate and channels, the samples come as 16-bit.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(handle_, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
            mpg123_open_handle(handle_, &reader_) != MPG123_OK)
            return Fail(error, mpg123_strerror(handle_));
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
            return Fail(error, mpg123_strerror(handle_));
        if (rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16)
            return Fail(error, "unsupported output format");
        // Keep the format fixed for the whole stream.
        mpg123_format_none(handle_);
        mpg123_format(handle_, rate, channels, encoding);
        rate_ = static_cast<std::uint32_t>(rate);
        channels_ = static_cast<std::uint16_t>(channels);
        // A full scan makes the length exact and seeking frame-accurate.
        if (mpg123_scan(handle_) != MPG123_OK) return Fail(error, mpg123_strerror(handle_));
        const off_t length = mpg123_length(handle_);
        if (length <= 0) return Fail(error, "no audio frames");
        length_ = static_cast<std::uint64_t>(length);
        return true;
    }

    std::uint32_t Rate() const override { return rate_; }
    std::uint16_t Channels() const override { return channels_; }
    std::uint64_t LengthFrames() const override { return length_; }
    std::uint64_t TellFrame() const override { return frame_; }

    bool SeekFrame(std::uint64_t frame) override {
        if (frame > length_) return false;
        // To an aligned MPEG frame at or before the one holding the sample,
        // then forward by decoding.
        mpg123_frameinfo info;
        if (mpg123_info(handle_, &info) != MPG123_OK) return false;
        const off_t samplesPerFrame = info.version == MPG123_1_0 ? 1152 : 576;
        off_t mpegFrame = static_cast<off_t>(frame) / samplesPerFrame;
        mpegFrame -= mpegFrame % kFrameAlignment;
        off_t at = mpg123_seek_frame(handle_, mpegFrame, SEEK_SET) < 0 ? -1 : mpg123_tell(handle_);
        if (at < 0 || static_cast<std::uint64_t>(at) > frame) at = mpg123_seek(handle_, 0, SEEK_SET);
        if (at < 0) return false;
        frame_ = static_cast<std::uint64_t>(at);
        std::vector<unsigned char> discard(std::size_t(4096) * 2 * channels_);
        while (frame_ < frame) {
            const std::uint64_t n = std::min<std::uint64_t>(4096, frame - frame_);
            if (Read(discard.data(), static_cast<std::size_t>(n) * 2 * channels_) == 0) return false;
        }
        return true;
    }

    std::size_t Read(void* out, std::size_t bytes) override {
        const std::size_t frameBytes = 2u * channels_;
        bytes -= bytes % frameBytes;
        std::size_t total = 0;
        auto* dst = static_cast<unsigned char*>(out);
        while (total < bytes) {
            std::size_t done = 0;
            const int code = mpg123_read(handle_, dst + total, bytes - total, &done);
            total += done;
            if (code == MPG123_NEW_FORMAT || (code == MPG123_OK && done > 0)) continue;
            break;  // the end, an error, or nothing more for now
        }
        total -= total % frameBytes;
        frame_ += total / frameBytes;
        return total;
    }

private:
    bool Fail(std::string& error, const char* why) {
        error = why ? why : "decoder error";
        return false;
    }

    MemoryReader reader_;
    mpg123_handle* handle_ = nullptr;
    std::uint32_t rate_ = 0;
    std::uint16_t channels_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(const std::uint8_t* image, std::size_t size, std::string& error) {
    if (!image || size == 0) {
        error = "empty image";
        return nullptr;
    }
    auto decoder = std::make_unique<Mpg123Decoder>(image, size);
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

}  // namespace platform
