#pragma once
// The game's screen: its size, which every picture of the whole screen takes
// (the back buffer, the captures, the darkened copies behind the menus, the
// transitions' own copies), and how dark a picture stands behind a menu. The
// lowest folder of the game keeps them, so that every other folder names
// them too.

namespace game_screen {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// The level (of 255) the picture behind a menu, a question or a choice is
// darkened to.
inline constexpr int kDimLevel = 128;

}  // namespace game_screen
