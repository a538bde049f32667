#pragma once
// The scene numbers for the code below the scenes (the router, the engine,
// the modes), which cannot see the scene classes. Each equals the class's
// kSceneNo (kStartupScene for the startup scene), which
// game/scenes/scene_table.cpp and game/shell/scene_startup.cpp check when
// they compile. The number that ends the game is kQuitScene (game_data.h).
// The names are scoped (scene::kTitle) and typed: a scene is not an int, so a
// mode number or a button index cannot pass for one; Number() gives the value
// where it is written into an answer or handed to a scene control.

namespace scene {

enum class SceneNo : int {
    kSample = 0,
    kStartup = 1,
    kLogo = 2,
    kWarning = 3,
    kOpeningDemo = 4,
    kTitle = 5,
    kGameStart = 6,
    kMemorySelect = 7,
    kExtraMenu = 8,
    kHeroineSelect = 9,
    kScenarioStart = 10,
    kLoad = 11,
    kEventSelect = 12,
    kBookmark = 13,
    kCgGallery = 14,
    kRecollectionSelect = 15,
    kAlbumSelect = 16,
    kManzai = 17,
    kMemory = 18,
    kCgView = 19,
    kRecollection = 20,
    kAlbum = 21,
    kMusicRoom = 22,
    kCinema = 23,
    kFilmEnter = 24,
    kSettings = 25,
    kConfirm = 26,
    kMain = 27,
    kTechScenario = 28,
    kAnnounce = 29,
    kStaffRoll = 30,
    kAfterSaveData = 31,
    kEnd = 32,
    kFilmEnd = 33,
    kFilmEscape = 34,
    kSceneTestMenu = 35,
    kTalkTest = 36,
    kMenuTest = 37,
};
using enum SceneNo;

constexpr int Number(SceneNo s) { return static_cast<int>(s); }
// A number read from an answer or a flag as a scene; any value passes.
constexpr SceneNo FromNumber(int n) { return static_cast<SceneNo>(n); }

}  // namespace scene
