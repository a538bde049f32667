#pragma once
// The scripted devices: a keyboard, a mouse, joysticks and the message
// stream of the one window, all driven by hand. Tests (and input scripts,
// see input_script.h) press keys, move the mouse and post window events
// here. The headless window always takes its messages and input from them;
// the sdl window does while a script plays (script_player.h). The window
// delivers the messages at its next poll, while key, mouse and joystick
// states change at once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/window_message.h"

namespace platform::script {

enum class MouseButton { Left, Right };
enum class WindowEvent { Close, Activate, Deactivate, Minimize, Restore };

// Everything back to the start: no keys, mouse at (0, 0) with no buttons,
// no joysticks, keyboard present, application active, no pending message.
void ResetDevices();

// Key `code` (0..255, see input.h) down or up, with its key message.
void PressKey(int code, bool down);
void SetKeyboardAvailable(bool available);

// The cursor in picture coordinates, with a mouse-move message.
void MoveMouse(int x, int y);
void PressMouseButton(MouseButton button, bool down);

// Close: the close request. Activate / Deactivate: the application gains or
// loses the focus (keys read up while it has none). Minimize / Restore: the
// window's size messages.
void SendWindowEvent(WindowEvent event);

// A joystick with the given capabilities; returns its number.
int AddJoystick(const JoystickCaps& caps);
void SetJoystickState(int id, const JoystickState& state);
// A failing joystick stays listed, but cannot be read.
void SetJoystickFailing(int id, bool failing);

// What the headless window was last told, for tests to look at. It is kept
// with the devices: a scripted minimize or restore changes it too.
struct WindowRecord {
    bool open = false;
    std::string caption;  // Shift-JIS
    int x = 0, y = 0;
    int clientWidth = 0, clientHeight = 0;
    bool fullScreen = false;
    bool visible = false;
    bool minimized = false;
    bool cursorShown = true;
    bool textInput = false;
    std::uint32_t raised = 0;  // raise requests carried out
    std::uint32_t polls = 0;   // message polls (frames) since it opened
};
WindowRecord GetWindowRecord();

// --- the windows' side ---------------------------------------------------

// `focused`: the application is active (else every key is up).
bool ReadKeyboard(std::uint8_t (&keys)[kKeyCount], bool* focused);
int JoystickCount();
bool GetJoystickCaps(int id, JoystickCaps* caps);
bool ReadJoystick(int id, JoystickState* state);

void TakeMessages(std::vector<WindowMessage>& out);
void GetMouse(int* x, int* y);
bool IsActive();
void UpdateRecord(const std::function<void(WindowRecord&)>& change);

}  // namespace platform::script
