#pragma once
// The message stream of an application window: what the native window reports
// (activation, size, close, mouse, keys) as numbered messages with two
// parameters, in the numbering the frame's hooks and the devices test for.

#include <cstdint>

namespace platform {

using MessageWParam = std::uintptr_t;
using MessageLParam = std::intptr_t;

namespace msg {
inline constexpr std::uint32_t kDestroy = 0x0002;
// wParam: kSizeRestored, kSizeMinimized or kSizeMaximized; lParam: height << 16 | width.
inline constexpr std::uint32_t kSize = 0x0005;
inline constexpr std::uint32_t kPaint = 0x000F;
// The user asks to close the window (close box, window manager, Ctrl+C).
inline constexpr std::uint32_t kClose = 0x0010;
// wParam nonzero: the application became active; 0: it lost the focus.
inline constexpr std::uint32_t kActivateApp = 0x001C;
// The last message a window receives; its handle is gone afterwards.
inline constexpr std::uint32_t kNcDestroy = 0x0082;
// Keyboard messages: wParam is the key's scan code (see input.h), lParam bit 30
// is set for an auto-repeat. kKeyFirst..kKeyLast spans every keyboard message.
inline constexpr std::uint32_t kKeyFirst = 0x0100;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
inline constexpr std::uint32_t kKeyLast = 0x0108;
// Mouse messages: wParam holds the button bits below, lParam the position in
// picture coordinates, (y & 0xFFFF) << 16 | (x & 0xFFFF), each a signed 16-bit value.
inline constexpr std::uint32_t kMouseMove = 0x0200;
inline constexpr std::uint32_t kLButtonDown = 0x0201;
inline constexpr std::uint32_t kLButtonUp = 0x0202;
inline constexpr std::uint32_t kRButtonDown = 0x0204;
inline constexpr std::uint32_t kRButtonUp = 0x0205;

inline constexpr MessageWParam kButtonLeft = 0x0001;
inline constexpr MessageWParam kButtonRight = 0x0002;

inline constexpr MessageWParam kSizeRestored = 0;
inline constexpr MessageWParam kSizeMinimized = 1;
inline constexpr MessageWParam kSizeMaximized = 2;

inline constexpr MessageLParam kKeyRepeatBit = MessageLParam{1} << 30;
}  // namespace msg

struct WindowMessage {
    std::uint32_t message = 0;
    MessageWParam wParam = 0;
    MessageLParam lParam = 0;
};

inline constexpr MessageLParam PackPoint(int x, int y) {
    return static_cast<MessageLParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
inline constexpr int PointX(MessageLParam l) { return static_cast<std::int16_t>(l & 0xFFFF); }
inline constexpr int PointY(MessageLParam l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

}  // namespace platform
