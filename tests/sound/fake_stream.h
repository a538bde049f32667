#pragma once
// Readers for the sound tests: clips of PCM made in memory, handed out by
// name through a stream factory, so that tests know every byte a sound plays.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/smart_ptr.h"
#include "platform/audio_format.h"
#include "sound/sound_stream_factory.h"

struct Clip {
    platform::WaveFormat format;
    std::vector<std::uint8_t> bytes;
    int lengthOverride = 0;     // non-zero: what GetLength reports instead
    std::uint32_t maxRead = 0;  // non-zero: the most one Read delivers
    // Bytes delivered by every reader of this clip, so far.
    std::shared_ptr<std::uint64_t> delivered = std::make_shared<std::uint64_t>(0);
    // While set, a read waits (at most held_ms of host time) before it delivers.
    std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>>(false);
    std::uint32_t heldMs = 0;
};

// 16-bit samples whose value tells their index: frame f, channel c -> f*2+c+1
// (wrapping past 32767), never 0, so silence and repeats show.
inline Clip CountingClip(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
    Clip clip;
    clip.format = platform::MakePcmFormat(rate, 16, channels);
    clip.bytes.resize(static_cast<std::size_t>(frames) * channels * 2);
    for (std::uint32_t i = 0; i < frames * channels; ++i) {
        const auto value = static_cast<std::int16_t>(i % 30000 + 1);
        std::memcpy(&clip.bytes[2 * static_cast<std::size_t>(i)], &value, 2);
    }
    return clip;
}

inline std::int16_t ClipSample(const Clip& clip, std::size_t index) {
    std::int16_t value;
    std::memcpy(&value, &clip.bytes[2 * index], 2);
    return value;
}

class FakeStream : public ISoundStream {
public:
    explicit FakeStream(const Clip& clip) : clip_(clip) {}
    int Load(const std::string&) override { return 0; }
    int Close() override { return 0; }
    int GetLength() override {
        if (clip_.lengthOverride) return clip_.lengthOverride;
        return static_cast<int>(static_cast<std::uint64_t>(clip_.bytes.size()) * 1000 / clip_.format.avgBytesPerSec);
    }
    int SetCurrentPos(int ms) override {
        if (ms >= GetLength()) return 2;
        position_ = static_cast<std::uint64_t>(ms) * clip_.format.avgBytesPerSec / 1000;
        position_ -= position_ % clip_.format.blockAlign;
        return 0;
    }
    int GetCurrentPos() override { return static_cast<int>(position_ * 1000 / clip_.format.avgBytesPerSec); }
    int Read(void* buffer, std::uint32_t bytes) override {
        for (std::uint32_t waited = 0; clip_.held->load() && waited < clip_.heldMs; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::uint64_t n =
            std::min<std::uint64_t>(bytes, clip_.bytes.size() - std::min<std::uint64_t>(position_, clip_.bytes.size()));
        if (clip_.maxRead) n = std::min<std::uint64_t>(n, clip_.maxRead);
        std::memcpy(buffer, clip_.bytes.data() + position_, n);
        position_ += n;
        *clip_.delivered += n;
        return static_cast<int>(n);
    }
    platform::WaveFormat* GetFormat() override { return &clip_.format; }

private:
    Clip clip_;
    std::uint64_t position_ = 0;
};

class FakeStreamFactory : public CSoundStreamFactory {
public:
    smart_ptr<ISoundStream> CreateStream(const std::string& name) override {
        auto it = clips.find(name);
        if (it == clips.end()) return CSoundStreamFactory::CreateStream(name);
        return MakeSmart<FakeStream>(it->second);
    }
    std::map<std::string, Clip> clips;
};
