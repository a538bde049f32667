/*
 * Polls the keyboard and joysticks through SDL and hands the result out in the key numbers and
 * ranges of input.h. The keyboard read never starts SDL: it reports keys only once the library is
 * open and the video system runs. The joystick calls start SDL's joystick system on first use,
 * then open sticks on demand and keep them for later calls.
 */
#include "platform/sdl/input_sdl.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/sdl/scancode_table.h"
#include "platform/sdl/sdl_library.h"

namespace platform::sdl {
namespace {

// Guards the map and the flag below. The public joystick functions lock it; the helpers expect it
// held.
std::mutex joystickMutex;
std::map<int, SDL_Joystick*> openJoysticks;
bool joystickReady = false;

// A failed start is tried again on the next call; a successful one is never repeated.
bool StartJoysticks() {
    if (!joystickReady) joystickReady = OpenLibrary() && Sdl().SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return joystickReady;
}

SDL_Joystick* OpenJoystick(int id) {
    if (!StartJoysticks() || id < 0 || id >= Sdl().SDL_NumJoysticks()) return nullptr;
    auto it = openJoysticks.find(id);
    if (it != openJoysticks.end()) {
        // An unplugged stick leaves a dead handle, which is dropped so that the index is opened
        // afresh.
        if (Sdl().SDL_JoystickGetAttached(it->second)) return it->second;
        Sdl().SDL_JoystickClose(it->second);
        openJoysticks.erase(it);
    }
    SDL_Joystick* joystick = Sdl().SDL_JoystickOpen(id);
    if (joystick) openJoysticks[id] = joystick;
    return joystick;
}

// SDL's axes run from -32768 to 32767; the game expects 0 to 65535.
std::uint32_t Axis(Sint16 value) { return static_cast<std::uint32_t>(value + 32768); }

}  // namespace

bool ReadKeyboardSdl(std::uint8_t (&keys)[kKeyCount], bool* focused) {
    std::memset(keys, 0, kKeyCount);
    *focused = false;
    if (!LibraryOpen() || !Sdl().SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (!Sdl().SDL_GetKeyboardFocus()) return true;  // inactive: every key up
    *focused = true;
    int count = 0;
    const Uint8* state = Sdl().SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!state[scancode]) continue;
        const int code = KeyCodeFromScancode(scancode);
        // Two scan codes can share a key (49 and 50 both give 0x2B), so keys are only set here,
        // never cleared.
        if (code != 0) keys[code] = 0x80;
    }
    return true;
}

int JoystickCountSdl() {
    std::lock_guard lock(joystickMutex);
    if (!StartJoysticks()) return 0;
    return Sdl().SDL_NumJoysticks();
}

bool GetJoystickCapsSdl(int id, JoystickCaps* caps) {
    std::lock_guard lock(joystickMutex);
    SDL_Joystick* joystick = OpenJoystick(id);
    if (!joystick || Sdl().SDL_JoystickNumAxes(joystick) < 2) return false;
    *caps = JoystickCaps{};
    caps->buttons = Sdl().SDL_JoystickNumButtons(joystick);
    return true;
}

bool ReadJoystickSdl(int id, JoystickState* state) {
    std::lock_guard lock(joystickMutex);
    SDL_Joystick* joystick = OpenJoystick(id);
    if (!joystick) return false;
    // Refreshes SDL's state without waiting for events to be polled.
    Sdl().SDL_JoystickUpdate();
    if (!Sdl().SDL_JoystickGetAttached(joystick)) return false;
    state->x = Axis(Sdl().SDL_JoystickGetAxis(joystick, 0));
    state->y = Axis(Sdl().SDL_JoystickGetAxis(joystick, 1));
    state->buttons = 0;
    const int buttons = Sdl().SDL_JoystickNumButtons(joystick);
    // Button i is bit i, so buttons past the 32nd have no place.
    for (int i = 0; i < buttons && i < 32; ++i) {
        if (Sdl().SDL_JoystickGetButton(joystick, i)) state->buttons |= 1u << i;
    }
    return true;
}

}  // namespace platform::sdl
