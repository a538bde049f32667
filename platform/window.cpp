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

std::uint32_t FrameLimitFromEnvironment() {
    const std::string text = EnvironmentValue("MORVEL_FRAMES");
    if (text.empty()) return 0;
    std::uint32_t frames = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, frames);
    if (ec != std::errc() || stop != end) return 0;
    return frames;
}

}  // namespace platform
