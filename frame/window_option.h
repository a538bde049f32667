#pragma once
// What an application asks of its window: caption, client size, style and
// whether it is centred on the desktop.

#include <cstdint>
#include <string>

// Style bits the window layer acts on.
namespace window_style {
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kPopup = 0x80000000;
inline constexpr std::uint32_t kChild = 0x40000000;
inline constexpr std::uint32_t kMinimize = 0x20000000;
inline constexpr std::uint32_t kMaximize = 0x01000000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kSysMenu = 0x00080000;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000;
}  // namespace window_style

struct CWindowOption {
    std::string caption = "zizeze";
    std::string className = "BRAUAPPLICATION";
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::uint32_t style = 0x10CA0000;
    std::uint8_t centre = 1;
};
