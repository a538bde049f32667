#pragma once
// The system keyboard as a key device: 256 key bytes indexed by scan code
// (platform/input.h), read once per frame while the application window is
// active. While it exists it also keeps every keyboard message away from the
// window, so no default key handling of the host reacts to the game's keys.

#include <cstdint>

#include "frame/key_base.h"
#include "frame/window_hook.h"

// Whether the host gives a keyboard at all. Status 0 usable; 3 no keyboard
// can be read (3 or more: unusable).
class CDirectInput {
public:
    CDirectInput();
    int GetStatus() const { return status_; }

private:
    int status_ = 3;
};

class CDirectInputKeyboard : public CKeyBase, public IWindowHook {
public:
    // state: the CDirectInput status, or 8 when the calling thread has no
    // application window to read the keyboard for.
    static constexpr int kNoWindow = 8;

    // `background`: keys are read even while the window is not active (the
    // platform still reports them up then); the game uses false.
    explicit CDirectInputKeyboard(bool background = false);
    ~CDirectInputKeyboard() override;

    // 0 read; 1 unusable or not acquired (keys up); -1 the focus was lost and
    // could not be taken back (keys up; tried again next time).
    int Input() override;
    // Bit 7 of the key byte.
    bool IsKeyPress(int key) override;
    bool IsKeyPush(int key) override;
    // Takes every keyboard message (answers 1), none other.
    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override;

    int GetState() const { return state_; }

private:
    bool Acquire();

    CDirectInput input_;
    WindowHandle window_ = nullptr;
    bool background_ = false;
    int state_ = 0;
    bool acquired_ = false;
};
