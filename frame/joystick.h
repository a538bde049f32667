#pragma once
// Joysticks as key devices: key 0 up, 1 down, 2 left, 3 right, 4 + i button
// i + 1. CJoystick reads one device of the platform; the null joystick reports
// nothing; CJoystickSelector holds either and can switch at run time.

#include <cstdint>

#include "frame/key_base.h"
#include "frame/smart_ptr.h"

// The operations every joystick-like device adds to CKeyBase.
class CJoystickBase : public CKeyBase {
public:
    virtual int SelectDevice(int id) = 0;
    virtual int SetButtonMax(int n) = 0;
    virtual int GetButtonMax() = 0;
    virtual bool IsValid() = 0;
};

class CJoystick : public CJoystickBase {
public:
    // More buttons than the platform reports as bits cannot exist.
    static constexpr int kMaxButtons = 32;

    // Polls the selected device: 0; 1 when none is selected; 2 when it cannot
    // be read (every key then reads up: no stale presses).
    int Input() override;
    // 0 selected; 1 no such device; 3 no capabilities; 4 the device does not answer.
    int SelectDevice(int id) override;
    // The count is held to 0..32; returns 0.
    int SetButtonMax(int n) override;
    int GetButtonMax() override { return buttonCount_; }
    bool IsValid() override { return valid_; }

private:
    bool valid_ = false;
    int id_ = -1;
    int buttonCount_ = 6;
    std::uint32_t xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
    int requestedId_ = -1;
};

class CNullJoystick : public CJoystickBase {
public:
    int Input() override { return 0; }
    bool IsKeyPress(int) override { return false; }
    bool IsKeyPush(int) override { return false; }
    int SelectDevice(int) override { return 0; }
    int SetButtonMax(int) override { return 0; }
    int GetButtonMax() override { return 0; }
    bool IsValid() override { return true; }
};

class CJoystickSelector : public CJoystickBase {
public:
    CJoystickSelector();

    int Input() override;
    bool IsKeyPress(int key) override;
    bool IsKeyPush(int key) override;
    std::uint8_t* GetKeyData() override;
    // A negative id selects the null joystick and returns 1; otherwise a new
    // CJoystick is held (even when it failed) and 1 means it failed.
    int SelectDevice(int id) override;
    int SetButtonMax(int n) override;
    int GetButtonMax() override;
    bool IsValid() override;

    void SelectNull();
    smart_ptr<CKeyBase> GetDevice() const { return smart_ptr<CKeyBase>(device_); }

private:
    smart_ptr<CJoystickBase> device_;
};
