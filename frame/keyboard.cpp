/*
 * Reads the whole keyboard into the current key buffer on each Input, provided the window has the
 * focus or background reading was asked for. A trial read at construction decides whether the
 * keyboard is usable; if it is and the thread has a window, the object hooks itself into the
 * application manager.
 */
#include "frame/keyboard.h"

#include <cstring>

#include "frame/app_manager.h"
#include "platform/input.h"
#include "platform/window.h"

CDirectInput::CDirectInput() {
    std::uint8_t probe[platform::kKeyCount];
    status_ = platform::ReadKeyboard(probe) ? 0 : 3;
}

CDirectInputKeyboard::CDirectInputKeyboard(bool background) : background_(background) {
    state_ = input_.GetStatus();
    if (state_ >= 3) return;
    window_ = CAppManager::GetInstance()->GetMyHWnd();
    if (!window_) {
        state_ = kNoWindow;
        return;
    }
    CAppManager::GetInstance()->Hook(this);
    acquired_ = Acquire();
}

CDirectInputKeyboard::~CDirectInputKeyboard() {
    // Matches the constructor, which hooks only after both checks pass; kNoWindow is 8, so that
    // case is left out too.
    if (state_ < 3) CAppManager::GetInstance()->Unhook(this);
}

// A foreground keyboard can be taken only while the window has the focus.
bool CDirectInputKeyboard::Acquire() { return background_ || (window_ && window_->HasFocus()); }

int CDirectInputKeyboard::Input() {
    if (state_ >= 3) return 1;
    // No clearing is needed here, since each path below overwrites the whole buffer.
    Flip();
    std::uint8_t* keys = Current();
    if (!acquired_) {
        if (!Acquire()) {
            std::memset(keys, 0, kKeys);
            return 1;
        }
        acquired_ = true;
    }
    if (!Acquire()) {
        // The focus went elsewhere since the keyboard was taken.
        acquired_ = false;
        // These zeros become the previous poll, so a key still held when the focus returns counts
        // as a new push.
        std::memset(keys, 0, kKeys);
        return -1;
    }
    std::uint8_t state[platform::kKeyCount];
    if (platform::ReadKeyboard(state)) {
        std::memcpy(keys, state, kKeys);
        return 0;
    }
    std::memset(keys, 0, kKeys);
    acquired_ = false;
    return 1;
}

bool CDirectInputKeyboard::IsKeyPress(int key) { return InRange(key) && (Current()[key] & 0x80) != 0; }

bool CDirectInputKeyboard::IsKeyPush(int key) {
    return InRange(key) && (Current()[key] & 0x80) != 0 && (Previous()[key] & 0x80) == 0;
}

std::int32_t CDirectInputKeyboard::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam,
                                           platform::MessageLParam) {
    return msg >= platform::msg::kKeyFirst && msg <= platform::msg::kKeyLast ? 1 : 0;
}
