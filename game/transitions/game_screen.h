#pragma once
// The game's screen: its size, which every picture of the whole screen takes
// (the back buffer, the captures, the darkened copies behind the menus, the
// transitions' own copies). The lowest folder of the game keeps it, so that
// every other folder names it too.

namespace game_screen {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

}  // namespace game_screen
