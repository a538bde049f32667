/*
 * Answers keyboard and joystick queries from the scripted devices or from SDL, choosing between
 * them on each call. Key events arriving between reads go into one latch per key, shared under a
 * mutex; ReadKeyboard then combines each latch with the state polled from the device, so that a
 * short press is not lost.
 */
#include "platform/input.h"

#include <array>
#include <mutex>

#include "platform/backend.h"
#include "platform/press_latch.h"
#include "platform/script/script_devices.h"
#include "platform/script/script_player.h"
#include "platform/sdl/input_sdl.h"

namespace platform {
namespace {

struct KeyEvents {
    std::mutex mutex;
    std::array<PressLatch, kKeyCount> keys;
};

KeyEvents& Events() {
    static KeyEvents events;
    return events;
}

// The scripted devices: the headless backend's only ones, and the sdl
// backend's while its window plays an input script.
bool ScriptDevices() { return ActiveBackend() == Backend::Headless || script::ScriptDrivesInput(); }

}  // namespace

void NoteKeyEvent(int code, bool down) {
    // Codes outside the table are dropped, as they would index past the latches.
    if (code < 0 || code >= kKeyCount) return;
    KeyEvents& e = Events();
    std::lock_guard lock(e.mutex);
    e.keys[static_cast<std::size_t>(code)].Note(down);
}

void ForgetKeyEvents() {
    KeyEvents& e = Events();
    std::lock_guard lock(e.mutex);
    for (PressLatch& key : e.keys) key.Reset();
}

bool ReadKeyboard(std::uint8_t (&keys)[kKeyCount]) {
    bool focused = false;
    // Polled before the lock is taken: the mutex is not recursive, so a NoteKeyEvent made on this
    // thread during the poll would otherwise deadlock.
    const bool read = ScriptDevices() ? script::ReadKeyboard(keys, &focused) : sdl::ReadKeyboardSdl(keys, &focused);
    KeyEvents& e = Events();
    std::lock_guard lock(e.mutex);
    for (int code = 0; code < kKeyCount; ++code) {
        PressLatch& key = e.keys[static_cast<std::size_t>(code)];
        if (!read || !focused) {
            // Nothing typed while the game had no keyboard counts later.
            key.Reset();
            continue;
        }
        // Whatever non-zero value the device gave, the result is exactly 0x80 or 0.
        keys[code] = key.Read(keys[code] != 0) ? 0x80 : 0;
    }
    return read;
}

int JoystickCount() {
    if (ScriptDevices()) return script::JoystickCount();
    return sdl::JoystickCountSdl();
}

bool GetJoystickCaps(int id, JoystickCaps* caps) {
    if (ScriptDevices()) return script::GetJoystickCaps(id, caps);
    return sdl::GetJoystickCapsSdl(id, caps);
}

bool ReadJoystick(int id, JoystickState* state) {
    if (ScriptDevices()) return script::ReadJoystick(id, state);
    return sdl::ReadJoystickSdl(id, state);
}

}  // namespace platform
