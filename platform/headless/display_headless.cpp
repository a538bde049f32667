#include "platform/headless/display_headless.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform::headless {
namespace {

struct State {
    std::mutex lock;
    std::vector<PresentedFrame> frames;
    std::vector<ModeAttempt> attempts;
    std::function<bool(const DisplayMode&)> refuse;
    std::size_t copyLimit = 64;
    int desktopBits = 32;
    std::uint64_t lostGeneration = 0;  // bumped by LoseDisplay
    std::uint64_t dumped = 0;          // frames written to MORVEL_DUMP
};

State& TheState() {
    static State state;
    return state;
}

std::uint64_t Fnv(std::uint64_t hash, std::uint32_t pixel) {
    for (int i = 0; i < 4; ++i) {
        hash ^= (pixel >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

class HeadlessDisplay final : public Display {
public:
    bool SetMode(Window*, const DisplayMode& mode) override {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        const DisplayFormat format =
            mode.width > 0 && mode.height > 0 ? FormatForDepth(mode.fullScreen && mode.bitsPerPixel != 0 ? mode.bitsPerPixel : s.desktopBits)
                                              : DisplayFormat::None;
        const bool accepted = format != DisplayFormat::None && !(s.refuse && s.refuse(mode));
        s.attempts.push_back({mode, accepted});
        if (!accepted) {
            format_ = DisplayFormat::None;
            return false;
        }
        format_ = format;
        mode_ = mode;
        generation_ = s.lostGeneration;
        return true;
    }

    void Release() override { format_ = DisplayFormat::None; }

    DisplayFormat Format() const override { return format_; }

    bool IsLost() const override {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        return format_ != DisplayFormat::None && generation_ != s.lostGeneration;
    }

    bool Present(const Frame& frame) override {
        if (format_ == DisplayFormat::None || frame.format != format_ || !frame.bits || frame.width <= 0 ||
            frame.height <= 0 || IsLost())
            return false;
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        PresentedFrame kept;
        kept.width = frame.width;
        kept.height = frame.height;
        kept.format = frame.format;
        kept.fullScreen = mode_.fullScreen;
        const bool copy = s.frames.size() < s.copyLimit;
        if (copy) kept.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const std::uint32_t pixel = ReadFramePixel(frame.bits, frame.pitch, frame.format, x, y);
                hash = Fnv(hash, pixel);
                if (copy) kept.pixels.push_back(pixel);
            }
        kept.checksum = hash;
        last_ = kept.pixels.empty() ? std::vector<std::uint32_t>() : kept.pixels;
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        s.frames.push_back(std::move(kept));
        if (const char* dir = std::getenv("MORVEL_DUMP"); dir && *dir) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06llu.bmp", static_cast<unsigned long long>(++s.dumped));
            WriteFrameBmp(std::string(dir) + name, frame);
        }
        return true;
    }

    bool ReadBack(std::vector<std::uint32_t>& pixels, int* width, int* height) override {
        if (last_.empty()) return false;
        pixels = last_;
        *width = lastWidth_;
        *height = lastHeight_;
        return true;
    }

private:
    DisplayFormat format_ = DisplayFormat::None;
    DisplayMode mode_;
    std::uint64_t generation_ = 0;
    std::vector<std::uint32_t> last_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace

std::unique_ptr<Display> CreateHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

std::vector<PresentedFrame> PresentedFrames() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.frames;
}

std::size_t PresentedFrameCount() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.frames.size();
}

std::uint64_t FrameChecksum(const Frame& frame) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) hash = Fnv(hash, ReadFramePixel(frame.bits, frame.pitch, frame.format, x, y));
    return hash;
}

void SetFrameCopyLimit(std::size_t frames) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.copyLimit = frames;
}

void SetModeRefusal(std::function<bool(const DisplayMode&)> refuse) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.refuse = std::move(refuse);
}

void SetDesktopBitsPerPixel(int bitsPerPixel) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.desktopBits = bitsPerPixel;
}

int DesktopBitsPerPixel() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.desktopBits;
}

void LoseDisplay() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.lostGeneration;
}

std::vector<ModeAttempt> ModeAttempts() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.attempts;
}

void ResetDisplay() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.frames.clear();
    s.attempts.clear();
    s.refuse = nullptr;
    s.copyLimit = 64;
    s.desktopBits = 32;
}

}  // namespace platform::headless
