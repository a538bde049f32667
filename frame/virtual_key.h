#pragma once
// Virtual keys 0 to 87: each is bound to any number of {device, key code}
// pairs and is down when any of its bindings is down. The game reads only
// virtual keys, through CDefaultKey with its keyboard and joystick.

#include <cstdint>
#include <vector>

#include "frame/joystick.h"
#include "frame/key_base.h"
#include "frame/keyboard.h"
#include "frame/smart_ptr.h"
#include "frame/virtual_key_names.h"

class CVirtualKey : public CKeyBase {
public:
    static constexpr int kVirtualKeys = 88;

    struct Binding {
        std::int32_t device;
        std::int32_t keyCode;
    };

    CVirtualKey();

    // Polls every device in order (their results ORed), then sets each
    // virtual key whose first held binding is found.
    int Input() override;

    // Appends a device; its number is its position.
    void AddDevice(const smart_ptr<CKeyBase>& device);
    // Binds virtual key `virtualKey` to key `keyCode` of device `deviceNo`.
    // Returns 0, or 1 (nothing bound) for a virtual key outside 0..87, a
    // device not added or a key code outside 0..255.
    int AddDevice(int virtualKey, int deviceNo, int keyCode);
    int AddDevice(vkey::VirtualKey key, int deviceNo, int keyCode) {
        return AddDevice(vkey::Number(key), deviceNo, keyCode);
    }
    // A copy of the device handle; empty for a number not added.
    smart_ptr<CKeyBase> GetDevice(int deviceNo) const;
    void ClearDevice();
    void ClearKey();

private:
    std::vector<smart_ptr<Binding>> bindings_[kVirtualKeys];
    std::vector<smart_ptr<CKeyBase>> devices_;
};

// Device 0 the keyboard, device 1 the joystick (joystick 0, else 1, two
// buttons), and the default bindings of the game's keys.
class CDefaultKey : public CVirtualKey {
public:
    CDefaultKey();
    ~CDefaultKey() override;

private:
    CDirectInputKeyboard keyboard_;
    CJoystickSelector joystick_;
};
