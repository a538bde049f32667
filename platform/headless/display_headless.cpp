/*
 * Takes frames as a screen would, but only counts them, hashes and keeps them on request, and
 * writes them as BMP files when a dump folder is set. SetMode gives a display its format, Present
 * checks each frame against it, and Keep builds the record through HashFrame. Settings, counters
 * and records sit in one State shared by all displays under its lock, while format, mode and last
 * pixels belong to each display. Present works only after a successful SetMode, and needs a new
 * one after LoseDisplay.
 */
#include "platform/headless/display_headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/headless/dump_frames.h"

namespace platform::headless {
namespace {

// One instance serves the whole process. The lock is not recursive, so code that holds it must not
// call another function here that takes it.
struct State {
    std::mutex lock;
    std::vector<PresentedFrame> frames;
    std::vector<ModeAttempt> attempts;
    std::function<bool(const DisplayMode&)> refuse;
    bool keep = false;          // KeepFrames was called
    // Compared with the number of frames already kept, not with those kept since the last
    // KeepFrames call.
    std::size_t copyLimit = 0;  // frames kept with their pixels
    std::size_t presented = 0;
    int desktopBits = 32;
    std::uint64_t lostGeneration = 0;  // bumped by LoseDisplay
    std::uint64_t dumped = 0;          // frames written to MORVEL_DUMP
};

State& TheState() {
    static State state;
    return state;
}

// The checksum of a frame's pixels (0x00RRGGBB, rows top-down), kept fast
// because whole runs take one for each of thousands of frames: pixels go in
// two at a time as 64-bit words, over four independent multiply lanes that
// are folded at the end. Each step is one-to-one, so a frame that differs in
// a single pixel always gets another lane value. With `copy` the pixels are
// also appended there.
class FrameHasher {
public:
    // An even number of 32-bit pixels, two to a word, the top byte of each
    // left out.
    void AddPixels(const void* pixels, std::size_t pixelCount) {
        const std::size_t count = pixelCount / 2;
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        auto word = [bytes](std::size_t i) {
            std::uint64_t w;
            std::memcpy(&w, bytes + 8 * i, sizeof w);
            // The mask clears the unused top byte of both pixels, so stray values there cannot
            // change the checksum.
            return w & 0x00FFFFFF00FFFFFFull;
        };
        // Each call starts again at the first lane, so equal checksums need the same pixels split
        // into the same calls; HashFrame makes one call per row.
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            lanes_[0] = (lanes_[0] ^ word(i)) * kMultiplier;
            lanes_[1] = (lanes_[1] ^ word(i + 1)) * kMultiplier;
            lanes_[2] = (lanes_[2] ^ word(i + 2)) * kMultiplier;
            lanes_[3] = (lanes_[3] ^ word(i + 3)) * kMultiplier;
        }
        // Words left over go to the first lane: a row of 10 pixels is 5 words, one for each lane
        // and the fifth here.
        for (; i < count; ++i) lanes_[0] = (lanes_[0] ^ word(i)) * kMultiplier;
        words_ += count;
    }
    std::uint64_t Result() const {
        // Starting from the word count makes the amount of data part of the result. The rotation
        // after each lane makes the order of the lanes matter too.
        std::uint64_t hash = words_;
        for (std::uint64_t lane : lanes_) hash = Rotate((hash ^ lane) * kMultiplier);
        return hash;
    }

private:
    // Must stay odd: multiplying by an odd number modulo 2^64 can be undone, which is what keeps
    // each step one-to-one.
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    static std::uint64_t Rotate(std::uint64_t v) { return (v << 31) | (v >> 33); }
    std::uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x100000001B3ull, 0x1B300000001ull};
    std::uint64_t words_ = 0;
};

// Both the direct path and the row buffer feed the hasher the same masked words, so the checksum
// is the same with or without a copy.
std::uint64_t HashFrame(const Frame& frame, std::vector<std::uint32_t>* copy) {
    FrameHasher hasher;
    const std::size_t width = static_cast<std::size_t>(frame.width);
    // A row as 0x00RRGGBB pixels, padded to an even count with a zero pixel.
    std::vector<std::uint32_t> row(width + (width & 1), 0);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* line = frame.bits + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        // An odd width cannot go this way, since the hasher reads whole pairs and would leave out
        // the last pixel; the padded row below covers that case.
        if (frame.format == DisplayFormat::Xrgb32 && !copy && width % 2 == 0) {
            // The common case, straight from the frame.
            hasher.AddPixels(line, width);
            continue;
        }
        if (frame.format == DisplayFormat::Xrgb32) {
            std::memcpy(row.data(), line, width * 4);
            for (std::size_t x = 0; x < width; ++x) row[x] &= 0xFFFFFF;
        } else {
            for (int x = 0; x < frame.width; ++x) row[x] = ReadFramePixel(frame.bits, frame.pitch, frame.format, x, y);
        }
        hasher.AddPixels(row.data(), row.size());
        if (copy) copy->insert(copy->end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(width));
    }
    return hasher.Result();
}

class HeadlessDisplay final : public Display {
public:
    bool SetMode(Window*, const DisplayMode& mode) override {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        // Only a full-screen mode with a depth of its own picks the format; a window takes the
        // desktop's depth. With a 32-bit desktop, a 16-bit full-screen mode uses 16 and a 16-bit
        // window uses 32.
        const DisplayFormat format =
            mode.width > 0 && mode.height > 0
                ? FormatForDepth(mode.fullScreen && mode.bitsPerPixel != 0 ? mode.bitsPerPixel : s.desktopBits)
                : DisplayFormat::None;
        // The refusal function runs with the state lock held, so it must not call back into
        // functions such as ModeAttempts. It is not asked about modes that are already invalid.
        const bool accepted = format != DisplayFormat::None && !(s.refuse && s.refuse(mode));
        s.attempts.push_back({mode, accepted});
        if (!accepted) {
            // A failed attempt also ends the mode that was set before.
            format_ = DisplayFormat::None;
            return false;
        }
        format_ = format;
        mode_ = mode;
        // Remembers which loss count this mode was set under; a later LoseDisplay makes the two
        // differ.
        generation_ = s.lostGeneration;
        return true;
    }

    // No format means no mode: Present then fails and IsLost is false. The last pixels stay, so
    // ReadBack can still answer.
    void Release() override { format_ = DisplayFormat::None; }

    DisplayFormat Format() const override { return format_; }

    bool IsLost() const override {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        return format_ != DisplayFormat::None && generation_ != s.lostGeneration;
    }

    bool Present(const Frame& frame) override {
        // IsLost takes the state lock itself, so it has to be asked before the guard below.
        if (format_ == DisplayFormat::None || frame.format != format_ || !frame.bits || frame.width <= 0 ||
            frame.height <= 0 || IsLost())
            return false;
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        ++s.presented;
        // When the pixels are not kept, last_ is emptied so that ReadBack fails instead of
        // returning an older frame.
        if (s.keep)
            Keep(s, frame);
        else
            last_.clear();
        if (const std::string dir = DumpFolderFromEnvironment(); !dir.empty()) {
            // The variable was checked before the game started; a value
            // that cannot be read here keeps every frame.
            DumpFrameList wanted;
            if (!DumpFrameList::FromEnvironment(&wanted, nullptr)) wanted = DumpFrameList();
            // Counts every frame presented while a dump folder is set, written or not, so the
            // numbers match the list: with "3" the third frame becomes frame-000003.bmp.
            const std::uint64_t number = ++s.dumped;
            if (wanted.Contains(number)) {
                // Room for the longest name: 7 characters, up to 20 digits, 4 for the ending and
                // the closing zero make 32.
                char name[32];
                std::snprintf(name, sizeof name, "/frame-%06llu.bmp", static_cast<unsigned long long>(number));
                WriteFrameBmp(dir + name, frame);
            }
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
    void Keep(State& s, const Frame& frame) {
        PresentedFrame kept;
        kept.width = frame.width;
        kept.height = frame.height;
        kept.format = frame.format;
        kept.fullScreen = mode_.fullScreen;
        // Decided before this frame is added: with a limit of 2, the sizes 0 and 1 pass, so the
        // first two frames get pixels.
        const bool copy = s.frames.size() < s.copyLimit;
        if (copy) kept.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
        kept.checksum = HashFrame(frame, copy ? &kept.pixels : nullptr);
        if (copy)
            last_ = kept.pixels;
        else
            last_.clear();
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        s.frames.push_back(std::move(kept));
    }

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
    // The copy is made under the lock, so the caller can read it while frames are still being
    // presented.
    return s.frames;
}

std::size_t PresentedFrameCount() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.presented;
}

std::uint64_t FrameChecksum(const Frame& frame) { return HashFrame(frame, nullptr); }

void KeepFrames(std::size_t withPixels) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.keep = true;
    s.copyLimit = withPixels;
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
    // Every display with a mode set before this now counts as lost; one without a mode does not.
    ++s.lostGeneration;
}

std::vector<ModeAttempt> ModeAttempts() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.attempts;
}

// The loss count and the dump number are left alone: a lost display stays lost until its next
// SetMode, and later dumps do not reuse the numbers of earlier files.
void ResetDisplay() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.frames.clear();
    s.frames.shrink_to_fit();
    s.attempts.clear();
    s.refuse = nullptr;
    s.keep = false;
    s.copyLimit = 0;
    s.presented = 0;
    s.desktopBits = 32;
}

}  // namespace platform::headless
