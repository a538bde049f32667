/*
 * Picks the window backend, counts raise requests and reads the frame limit. A raise request only
 * adds to a shared atomic counter, so the caller needs no window; requests between two polls can
 * share one raise.
 */
#include "platform/window.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/environment.h"
#include "platform/headless/window_headless.h"
#include "platform/instance_lock.h"
#include "platform/sdl/window_sdl.h"

namespace platform {
namespace {

std::atomic<std::uint32_t> raiseRequests{0};

}  // namespace

std::unique_ptr<Window> CreateWindow() { return CreateWindow(ActiveBackend()); }

std::unique_ptr<Window> CreateWindow(Backend backend) {
    if (backend == Backend::Headless) return headless::CreateHeadlessWindow();
    return sdl::CreateSdlWindow();
}

void RequestWindowRaise() { raiseRequests.fetch_add(1, std::memory_order_acq_rel); }

std::uint32_t RaiseRequestCount() {
    StartRaiseListeners();
    return raiseRequests.load(std::memory_order_acquire);
}

bool FrameLimitFromEnvironment(std::uint32_t* frames, std::string* error) {
    *frames = 0;
    const std::string text = EnvironmentValue("MORVEL_FRAMES");
    if (text.empty()) return true;
    const char* end = text.data() + text.size();
    std::uint32_t value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" parses as 12 but stops at the x, while 4294967296 is all digits
    // but sets ec to out of range.
    if (ec == std::errc() && stop == end) {
        *frames = value;
        return true;
    }
    if (error) *error = "MORVEL_FRAMES: \"" + text + "\" is not a number of frames (0 to 4294967295)";
    return false;
}

std::uint32_t FrameLimitFromEnvironment() {
    std::uint32_t frames = 0;
    // Without an error string the message is dropped, and an unusable value leaves 0.
    FrameLimitFromEnvironment(&frames, nullptr);
    return frames;
}

}  // namespace platform
