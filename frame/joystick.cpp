/*
 * Turns a polled joystick's position and button bits into key bytes, and lets a selector swap the
 * device behind one interface. Selecting a device computes the axis thresholds that later Input
 * calls compare against, so Input reads nothing until a selection has succeeded. The selector
 * forwards its calls to the device it holds.
 */
#include "frame/joystick.h"

#include <algorithm>

#include "platform/input.h"

int CJoystick::SelectDevice(int id) {
    requestedId_ = id;
    valid_ = false;
    if (id < 0 || id >= platform::JoystickCount()) return 1;
    platform::JoystickCaps caps;
    if (!platform::GetJoystickCaps(id, &caps)) return 3;
    // The middle third of each axis is the rest position.
    xLow_ = (caps.xMax + 2 * caps.xMin) / 3;
    // For an axis of 0 to 65535 the thresholds are 21845 and 43690; Input compares strictly, so
    // both values still count as rest.
    xHigh_ = (caps.xMin + 2 * caps.xMax) / 3;
    yLow_ = (caps.yMax + 2 * caps.yMin) / 3;
    yHigh_ = (caps.yMin + 2 * caps.yMax) / 3;
    platform::JoystickState probe;
    if (!platform::ReadJoystick(id, &probe)) return 4;
    id_ = id;
    valid_ = true;
    Reset();
    return 0;
}

int CJoystick::SetButtonMax(int n) {
    // Input shifts a 32-bit value by up to count - 1, so 32 is the highest count that keeps the
    // shift defined.
    buttonCount_ = std::clamp(n, 0, kMaxButtons);
    Reset();
    return 0;
}

int CJoystick::Input() {
    if (!valid_) return 1;
    FlipAndClear();
    platform::JoystickState state;
    if (!platform::ReadJoystick(id_, &state)) return 2;
    const std::uint32_t x = state.x & 0xFFFF;
    const std::uint32_t y = state.y & 0xFFFF;
    // A device read as a plain four-button joystick reports 16 button bits.
    const std::uint32_t buttons = buttonCount_ > 4 ? state.buttons : (state.buttons & 0xFFFF);
    std::uint8_t* keys = Current();
    keys[0] = y < yLow_;
    keys[1] = y > yHigh_;
    keys[2] = x < xLow_;
    keys[3] = x > xHigh_;
    for (int i = 0; i < buttonCount_; ++i) keys[4 + i] = (buttons >> i) & 1;
    return 0;
}

CJoystickSelector::CJoystickSelector() { SelectNull(); }

void CJoystickSelector::SelectNull() { device_ = MakeSmart<CNullJoystick>(); }

int CJoystickSelector::SelectDevice(int id) {
    if (id < 0) {
        SelectNull();
        return 1;
    }
    // The new device starts with 6 buttons, so a count set earlier has to be set again.
    device_ = MakeSmart<CJoystick>();
    return device_->SelectDevice(id) != 0 ? 1 : 0;
}

int CJoystickSelector::Input() { return device_->Input(); }
bool CJoystickSelector::IsKeyPress(int key) { return device_->IsKeyPress(key); }
bool CJoystickSelector::IsKeyPush(int key) { return device_->IsKeyPush(key); }
std::uint8_t* CJoystickSelector::GetKeyData() { return device_->GetKeyData(); }
int CJoystickSelector::SetButtonMax(int n) { return device_->SetButtonMax(n); }
int CJoystickSelector::GetButtonMax() { return device_->GetButtonMax(); }
bool CJoystickSelector::IsValid() { return device_->IsValid(); }
