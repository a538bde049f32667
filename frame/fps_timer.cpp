#include "frame/fps_timer.h"

#include "platform/clock.h"

namespace {

// A frame this late (or later) is not caught up: the schedule restarts.
constexpr std::uint32_t kStallMs = 250;

}  // namespace

CFPSTimer::CFPSTimer() { SetFPS(60); }

void CFPSTimer::SetFPS(unsigned newFps) {
    ResetTimer();
    ResetElapsed();
    frameCount = 0;
    index = 0;
    fps = newFps;
    if (fps != 0) {
        fraction = 0;
        step = 65536000u / fps;
    }
}

void CFPSTimer::ResetTimer() {
    last = timer.Get();
    skip = false;
    lastSecondSkips = 0;
    skips = 0;
}

void CFPSTimer::WaitFrame() {
    const std::uint32_t now = timer.Get();
    if (fps != 0 && frameCount % fps == 0) {
        lastSecondSkips = skips;
        skips = 0;
    }
    stamps[index % kRingSize] = now;
    if (++index == 2 * kRingSize) index = kRingSize;
    ++frameCount;
    // The busy entry of a frame lies one ring position after its stamp.
    std::uint32_t& busyEntry = busy[index % kRingSize];
    if (fps == 0) {
        busyEntry = 0;
        return;
    }

    fraction = step + (fraction & 0xFFFF);
    const std::uint32_t length = fraction >> 16;
    const std::uint32_t elapsed = now - last;
    if (elapsed < length) {
        waitSum += elapsed;
        busyEntry = elapsed;
        skip = false;
        platform::SleepMs(length - elapsed);
        last += length;
        return;
    }
    std::uint32_t over = elapsed - length;
    if (over >= kStallMs) over = 0;
    skip = over >= 3 * length;
    if (skip) ++skips;
    last = now - over;
    busyEntry = 0;
}

unsigned CFPSTimer::GetFPS() {
    if (index < 16) return 0;
    if (index >= kRingSize) {
        const std::uint32_t d = stamps[(index - 1) % kRingSize] - stamps[index % kRingSize];
        return d == 0 ? 0 : (31000 + d / 2) / d;
    }
    const std::uint32_t d = stamps[index - 1] - stamps[index - 16];
    return d == 0 ? 0 : (15000 + d / 2) / d;
}

unsigned CFPSTimer::GetCPUPower() {
    if (index < 16) return 0;
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < 16; ++i) sum += busy[i];
    const std::uint32_t used = fps * sum / 160;
    // Frames of a fractional length can sum a little past the whole; the
    // spare capacity then is none, not a wrapped huge number.
    return used >= 100 ? 0 : 100 - used;
}
