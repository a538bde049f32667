/*
 * Keeps the state of the scripted devices in one shared Devices object. The scripting functions
 * change key, mouse, joystick and focus state at once, and most of them also queue a window
 * message; the window's side reads the states directly and collects the queue with TakeMessages.
 * Every public function here takes the same mutex, which is not recursive, so code that already
 * holds it must work on the Devices reference instead of calling another of them.
 */
#include "platform/script/script_devices.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::script {
namespace {

struct Joystick {
    JoystickCaps caps;
    JoystickState state;
    bool failing = false;
};

struct Devices {
    std::mutex mutex;
    std::uint8_t keys[kKeyCount] = {};
    bool keyboardAvailable = true;
    bool active = true;
    int mouseX = 0, mouseY = 0;
    bool left = false, right = false;
    std::vector<Joystick> joysticks;
    std::deque<WindowMessage> queue;
    WindowRecord record;
};

// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
Devices& State() {
    static Devices devices;
    return devices;
}

// Takes no lock itself; the caller holds the mutex and has already stored any button change.
MessageWParam ButtonBits(const Devices& d) {
    return (d.left ? msg::kButtonLeft : 0) | (d.right ? msg::kButtonRight : 0);
}

}  // namespace

void ResetDevices() {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    std::memset(d.keys, 0, sizeof d.keys);
    d.keyboardAvailable = true;
    d.active = true;
    d.mouseX = d.mouseY = 0;
    d.left = d.right = false;
    d.joysticks.clear();
    d.queue.clear();
    ForgetKeyEvents();
    // Whether the window is open outlives the reset, since resetting the devices does not close
    // it; the rest of the record returns to its defaults.
    const bool open = d.record.open;
    d.record = WindowRecord{};
    d.record.open = open;
}

// A key pressed while already down is a repeat: its message carries the repeat bit, but no key
// event is noted, so it does not count as a new press. Codes outside the table are ignored.
void PressKey(int code, bool down) {
    if (code < 0 || code >= kKeyCount) return;
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    const bool repeat = down && d.keys[code] != 0;
    d.keys[code] = down ? 0x80 : 0;
    // Key events reach only the application that has the focus.
    if (!repeat && d.active) NoteKeyEvent(code, down);
    // Queued with or without the focus; only the noted key event depends on it.
    d.queue.push_back(
        {down ? msg::kKeyDown : msg::kKeyUp, static_cast<MessageWParam>(code), repeat ? msg::kKeyRepeatBit : 0});
}

void SetKeyboardAvailable(bool available) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    d.keyboardAvailable = available;
}

void MoveMouse(int x, int y) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    d.mouseX = x;
    d.mouseY = y;
    d.queue.push_back({msg::kMouseMove, ButtonBits(d), PackPoint(x, y)});
}

void PressMouseButton(MouseButton button, bool down) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    std::uint32_t message;
    if (button == MouseButton::Left) {
        d.left = down;
        message = down ? msg::kLButtonDown : msg::kLButtonUp;
    } else {
        d.right = down;
        message = down ? msg::kRButtonDown : msg::kRButtonUp;
    }
    // The button state is already updated, so a down message includes its own button's bit and an
    // up message lacks it.
    d.queue.push_back({message, ButtonBits(d), PackPoint(d.mouseX, d.mouseY)});
}

// Focus and the minimized flag change at once, while the window learns of them from the queued
// message. Close changes no state and only queues the request.
void SendWindowEvent(WindowEvent event) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    switch (event) {
        case WindowEvent::Close: d.queue.push_back({msg::kClose, 0, 0}); break;
        case WindowEvent::Activate:
            d.active = true;
            d.queue.push_back({msg::kActivateApp, 1, 0});
            break;
        case WindowEvent::Deactivate:
            d.active = false;
            d.queue.push_back({msg::kActivateApp, 0, 0});
            break;
        case WindowEvent::Minimize:
            d.record.minimized = true;
            d.queue.push_back({msg::kSize, msg::kSizeMinimized, 0});
            break;
        case WindowEvent::Restore:
            d.record.minimized = false;
            // The restored size is the client size last put in the record.
            d.queue.push_back({msg::kSize, msg::kSizeRestored, PackPoint(d.record.clientWidth, d.record.clientHeight)});
            break;
    }
}

int AddJoystick(const JoystickCaps& caps) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    d.joysticks.push_back({caps, {}, false});
    // A joystick's number is its place in the list, so it stays valid until ResetDevices empties
    // the list.
    return static_cast<int>(d.joysticks.size()) - 1;
}

void SetJoystickState(int id, const JoystickState& state) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    if (id >= 0 && id < static_cast<int>(d.joysticks.size())) d.joysticks[id].state = state;
}

void SetJoystickFailing(int id, bool failing) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    if (id >= 0 && id < static_cast<int>(d.joysticks.size())) d.joysticks[id].failing = failing;
}

WindowRecord GetWindowRecord() {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    return d.record;
}

// --- the backend's side -------------------------------------------------

bool ReadKeyboard(std::uint8_t (&keys)[kKeyCount], bool* focused) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    *focused = d.active;
    // Both cases read as all keys up, but only a missing keyboard returns false; without the focus
    // the read succeeds. The stored keys are kept, so a key still down shows again once the
    // application is active.
    if (!d.keyboardAvailable || !d.active) {
        std::memset(keys, 0, kKeyCount);
        return d.keyboardAvailable;
    }
    std::memcpy(keys, d.keys, kKeyCount);
    return true;
}

int JoystickCount() {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    // Failing joysticks are counted too, though their caps and state cannot be read.
    return static_cast<int>(d.joysticks.size());
}

bool GetJoystickCaps(int id, JoystickCaps* caps) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    if (id < 0 || id >= static_cast<int>(d.joysticks.size()) || d.joysticks[id].failing) return false;
    *caps = d.joysticks[id].caps;
    return true;
}

bool ReadJoystick(int id, JoystickState* state) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    if (id < 0 || id >= static_cast<int>(d.joysticks.size()) || d.joysticks[id].failing) return false;
    *state = d.joysticks[id].state;
    return true;
}

// Appends to `out` without clearing it. Copying and emptying happen under one lock, so a message
// queued meanwhile is neither lost nor delivered twice.
void TakeMessages(std::vector<WindowMessage>& out) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    out.insert(out.end(), d.queue.begin(), d.queue.end());
    d.queue.clear();
}

void GetMouse(int* x, int* y) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    *x = d.mouseX;
    *y = d.mouseY;
}

bool IsActive() {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    return d.active;
}

// `change` runs with the mutex held: it must not call the functions of this namespace that lock
// it.
void UpdateRecord(const std::function<void(WindowRecord&)>& change) {
    Devices& d = State();
    std::lock_guard lock(d.mutex);
    change(d.record);
}

}  // namespace platform::script
