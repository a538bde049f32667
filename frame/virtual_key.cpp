/*
 * Merges several input devices into one table of virtual keys. Devices have to be added before
 * their bindings, since a binding names its device by position and is refused while no device
 * stands there. Input then polls the devices and marks each virtual key that has a held binding
 * with 0xFF.
 */
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"

CVirtualKey::CVirtualKey() = default;

void CVirtualKey::AddDevice(const smart_ptr<CKeyBase>& device) { devices_.push_back(device); }

int CVirtualKey::AddDevice(int virtualKey, int deviceNo, int keyCode) {
    if (virtualKey < 0 || virtualKey >= kVirtualKeys) return 1;
    if (deviceNo < 0 || deviceNo >= static_cast<int>(devices_.size())) return 1;
    if (keyCode < 0 || keyCode >= kKeys) return 1;
    smart_ptr<Binding> binding;
    binding = MakeSmart<Binding>(deviceNo, keyCode);
    bindings_[virtualKey].push_back(binding);
    return 0;
}

smart_ptr<CKeyBase> CVirtualKey::GetDevice(int deviceNo) const {
    if (deviceNo < 0 || deviceNo >= static_cast<int>(devices_.size())) return {};
    return devices_[deviceNo];
}

// The bindings stay and go by position, so devices added again in the same order are picked up by
// them.
void CVirtualKey::ClearDevice() { devices_.clear(); }

void CVirtualKey::ClearKey() {
    for (auto& list : bindings_) list.clear();
}

int CVirtualKey::Input() {
    int result = 0;
    // Each device is polled even after another returned nonzero; results of 0 and 1 give 1.
    for (const smart_ptr<CKeyBase>& device : devices_) result |= device->Input();
    FlipAndClear();
    std::uint8_t* keys = Current();
    for (int key = 0; key < kVirtualKeys; ++key) {
        for (const smart_ptr<Binding>& binding : bindings_[key]) {
            // A binding to a device removed since (ClearDevice) reads as up.
            if (binding->device >= static_cast<int>(devices_.size())) continue;
            if (devices_[binding->device]->IsKeyPress(binding->keyCode)) {
                keys[key] = 0xFF;
                break;
            }
        }
    }
    return result;
}

CDefaultKey::CDefaultKey() {
    AddDevice(borrow<CKeyBase>(&keyboard_));
    AddDevice(borrow<CKeyBase>(&joystick_));
    // Joystick 1 is tried only when selecting 0 fails. The bindings below are made whatever the
    // outcome.
    if (joystick_.SelectDevice(0) != 0) joystick_.SelectDevice(1);
    joystick_.SetButtonMax(2);

    struct Row {
        vkey::VirtualKey virtualKey;
        // Places left out are filled with 0, which the loop below skips: kUp holds {0x48, 0xC8, 0,
        // 0} and gets two keyboard bindings, then one for joystick code 0. That code is valid,
        // hence -1 for none.
        int keys[4];
        int joystick;  // -1: none
    };
    static constexpr Row kTable[] = {
        {vkey::kEscape, {0x01}, -1},
        {vkey::kUp, {0x48, 0xC8}, 0},                  // pad 8, arrow
        {vkey::kDown, {0x50, 0xD0}, 1},                // pad 2, arrow
        {vkey::kLeft, {0x4B, 0xCB}, 2},                // pad 4, arrow
        {vkey::kRight, {0x4D, 0xCD}, 3},               // pad 6, arrow
        {vkey::kSpace, {0x39}, 4},                     // space / button 1
        {vkey::kReturn, {0x1C, 0x9C, 0x2A, 0x36}, 5},  // Return, pad Enter, Shifts / button 2
    };
    for (const Row& row : kTable) {
        for (int key : row.keys) {
            if (key != 0) AddDevice(row.virtualKey, 0, key);
        }
        if (row.joystick >= 0) AddDevice(row.virtualKey, 1, row.joystick);
    }
}

// The device list holds borrowed handles to the members; it goes first.
CDefaultKey::~CDefaultKey() { ClearDevice(); }
