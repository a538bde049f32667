#include "vorbis_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "frame/dll_manager.h"
#include "sound/ogg_pages.h"
#include "sound/sound_file.h"

namespace {

size_t ReadImage(void* out, size_t size, size_t count, void* source) {
    auto* image = static_cast<CVorbisStream::Image*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (image->size - image->at) / size);
    // An empty file has no data block at all: nothing is copied from it.
    if (items == 0) return 0;
    std::memcpy(out, image->bytes + image->at, items * size);
    image->at += items * size;
    image->taken += items * size;
    return items;
}

int SeekImage(void* source, ogg_int64_t offset, int whence) {
    auto* image = static_cast<CVorbisStream::Image*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(image->at);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(image->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(image->size)) return -1;
    image->at = static_cast<size_t>(target);
    return 0;
}

long TellImage(void* source) { return static_cast<long>(static_cast<CVorbisStream::Image*>(source)->at); }

// A host file, read whole, within the bound of a sound file. It is opened without waiting (a named pipe with no
// writer would hold the caller for ever) and read only when it is a regular
// file.
bool ReadWholeFile(const std::string& name, std::vector<unsigned char>& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<std::uint64_t>(st.st_size) <= kMostSoundFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

// The lengths of the chained streams opened link by link, by what their
// pages are (ogg_pages::Walk): a few, the latest last.
class ChainLengths {
public:
    // The length in frames of the chain, 0 when it is not remembered.
    std::uint64_t Find(const ogg_pages::Walk& walk, std::uint64_t size) {
        const std::lock_guard lock(mutex_);
        for (const Chain& chain : chains_)
            if (chain.Is(walk, size)) return chain.frames;
        return 0;
    }
    void Add(const ogg_pages::Walk& walk, std::uint64_t size, std::uint64_t frames) {
        const std::lock_guard lock(mutex_);
        std::erase_if(chains_, [&](const Chain& chain) { return chain.Is(walk, size); });
        if (chains_.size() >= kMost) chains_.erase(chains_.begin());
        chains_.push_back(Chain{walk.fingerprint, walk.pages, walk.links, size, frames});
    }

private:
    static constexpr std::size_t kMost = 16;
    struct Chain {
        std::uint64_t fingerprint, pages, links, size, frames;
        bool Is(const ogg_pages::Walk& walk, std::uint64_t bytes) const {
            return fingerprint == walk.fingerprint && pages == walk.pages && links == walk.links && size == bytes;
        }
    };
    std::mutex mutex_;
    std::vector<Chain> chains_;
};

ChainLengths& Chains() {
    static ChainLengths chains;
    return chains;
}

}  // namespace

CVorbisStream::~CVorbisStream() { Close(); }

int CVorbisStream::OpenDecoder(bool seekable) {
    image_.at = 0;
    const ov_callbacks callbacks = {ReadImage, seekable ? SeekImage : nullptr, nullptr, seekable ? TellImage : nullptr};
    return ov_open_callbacks(&image_, &vorbis_, nullptr, 0, callbacks);
}

bool CVorbisStream::MakeSeekable() {
    ov_clear(&vorbis_);
    vorbis_ = OggVorbis_File{};
    streaming_ = false;
    if (OpenDecoder(true) == 0) return true;
    open_ = false;
    return false;
}

int CVorbisStream::Load(const std::string& name) {
    Close();
    const bool judged = !name.empty() && name[0] == '!';
    if (judged) {
        // The program's memory file, which it keeps while this reader lives.
        const std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (!manager_ || !manager_->FindMemoryFile(name, data, size)) return 1;
        image_.bytes = data;
        image_.size = size;
    } else if (!ReadWholeFile(name, image_.owned)) {
        return 1;
    } else {
        image_.bytes = image_.owned.data();
        image_.size = image_.owned.size();
    }
    // The program's bytes are its pages as it judged them: walked again only
    // for what they are, their checksums not computed twice.
    ogg_pages::Walk walk;
    image_.size = static_cast<std::size_t>(ogg_pages::PagesEnd(image_.bytes, image_.size, image_.size, walk, !judged));
    image_.taken = 0;
    const bool chained = walk.links > 1;
    const std::uint64_t remembered = chained ? Chains().Find(walk, image_.size) : 0;
    if (OpenDecoder(remembered == 0) != 0) {
        image_ = Image();
        return 2;
    }
    open_ = true;
    streaming_ = remembered != 0;
    framesRead_ = 0;
    const vorbis_info* info = ov_info(&vorbis_, -1);
    const ogg_int64_t frames = streaming_ ? static_cast<ogg_int64_t>(remembered) : ov_pcm_total(&vorbis_, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || frames <= 0) {
        Close();
        return 3;
    }
    if (chained && !streaming_) {
        Chains().Add(walk, image_.size, static_cast<std::uint64_t>(frames));
        // The decoder, having gone through every link, would start playing
        // at the second: it goes back to the first.
        if (ov_pcm_seek(&vorbis_, 0) != 0) {
            Close();
            return 2;
        }
    }
    lengthFrames_ = static_cast<std::uint64_t>(frames);
    const auto channels = static_cast<std::uint16_t>(info->channels);
    format_ = platform::WaveFormat();
    format_.formatTag = platform::kWaveFormatPcm;
    format_.channels = channels;
    format_.samplesPerSec = static_cast<std::uint32_t>(info->rate);
    format_.bitsPerSample = 16;
    format_.blockAlign = static_cast<std::uint16_t>(2 * channels);
    format_.avgBytesPerSec = format_.samplesPerSec * format_.blockAlign;
    return 0;
}

int CVorbisStream::Close() {
    if (open_) ov_clear(&vorbis_);
    open_ = false;
    streaming_ = false;
    framesRead_ = 0;
    vorbis_ = OggVorbis_File{};
    image_ = Image();
    format_ = platform::WaveFormat();
    lengthFrames_ = 0;
    return 0;
}

int CVorbisStream::GetLength() {
    if (!open_) return -1;
    return static_cast<int>(lengthFrames_ * 1000 / format_.samplesPerSec);
}

int CVorbisStream::SetCurrentPos(int ms) {
    if (!open_ || ms < 0) return 1;
    if (ms >= GetLength()) return 2;
    if (streaming_ && ms == 0) {
        // Back to the start: the first link opened again, as cheaply as the
        // load opened it.
        ov_clear(&vorbis_);
        vorbis_ = OggVorbis_File{};
        framesRead_ = 0;
        if (OpenDecoder(false) == 0) return 0;
        open_ = false;
        return 3;
    }
    if (streaming_ && !MakeSeekable()) return 3;
    const auto frame = static_cast<ogg_int64_t>(static_cast<std::uint64_t>(ms) * format_.samplesPerSec / 1000);
    return ov_pcm_seek(&vorbis_, frame) == 0 ? 0 : 3;
}

int CVorbisStream::GetCurrentPos() {
    if (!open_) return -1;
    if (streaming_) return static_cast<int>(framesRead_ * 1000 / format_.samplesPerSec);
    const ogg_int64_t frame = ov_pcm_tell(&vorbis_);
    if (frame < 0) return -1;
    return static_cast<int>(static_cast<std::uint64_t>(frame) * 1000 / format_.samplesPerSec);
}

int CVorbisStream::Read(void* buffer, std::uint32_t bytes) {
    if (!open_ || !buffer) return 0;
    bytes -= bytes % format_.blockAlign;
    auto* out = static_cast<char*>(buffer);
    std::uint32_t total = 0;
    while (total < bytes) {
        int section = 0;
        const long n =
            ov_read(&vorbis_, out + total, static_cast<int>(std::min<std::uint32_t>(bytes - total, 1u << 20)),
                    0 /* little-endian */, 2, 1, &section);
        if (n == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (n <= 0) break;
        total += static_cast<std::uint32_t>(n);
    }
    framesRead_ += total / format_.blockAlign;
    return static_cast<int>(total);
}

platform::WaveFormat* CVorbisStream::GetFormat() { return open_ ? &format_ : nullptr; }
