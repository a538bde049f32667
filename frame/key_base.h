#pragma once
// The shape every input device shares: 256 key bytes polled once per frame
// into one of two buffers, so that a key can be tested for being held and for
// having gone down in this frame.

#include <cstdint>

#include "frame/virtual_key_names.h"

class CKeyBase {
public:
    static constexpr int kKeys = 256;

    CKeyBase();
    CKeyBase(const CKeyBase&) = delete;
    CKeyBase& operator=(const CKeyBase&) = delete;

    // Polls the device; 0 on success.
    virtual int Input() = 0;
    // Any nonzero byte is down. Keys outside 0..255 read as up.
    virtual bool IsKeyPress(int key);
    // Down now and not down in the previous poll.
    virtual bool IsKeyPush(int key);
    // A virtual key by its name, on a device of virtual keys (CVirtualKey).
    bool IsKeyPress(vkey::VirtualKey key) { return IsKeyPress(vkey::Number(key)); }
    bool IsKeyPush(vkey::VirtualKey key) { return IsKeyPush(vkey::Number(key)); }
    // The current 256-byte buffer.
    virtual std::uint8_t* GetKeyData();
    virtual ~CKeyBase() = default;
    // Both buffers to zero; returns 0.
    virtual int Reset();

protected:
    std::uint8_t* Current() { return buffers_[flip_]; }
    std::uint8_t* Previous() { return buffers_[flip_ ^ 1]; }
    // Makes the older buffer current and clears it for the new poll.
    void FlipAndClear();
    void Flip() { flip_ ^= 1; }
    static bool InRange(int key) { return key >= 0 && key < kKeys; }

private:
    std::uint32_t flip_ = 0;
    std::uint8_t buffers_[2][kKeys];
};
