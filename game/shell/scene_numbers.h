#pragma once
// The scene numbers for the code below the scenes (the router, the engine,
// the modes), which cannot see the scene classes. Each equals the class's
// kSceneNo (kStartupScene for the startup scene), which
// game/scenes/scene_table.cpp and game/shell/scene_startup.cpp check when
// they compile. The number that ends the game is kQuitScene (game_data.h).

namespace scene {

constexpr int kSample = 0;
constexpr int kStartup = 1;
constexpr int kLogo = 2;
constexpr int kWarning = 3;
constexpr int kOpeningDemo = 4;
constexpr int kTitle = 5;
constexpr int kGameStart = 6;
constexpr int kMemorySelect = 7;
constexpr int kExtraMenu = 8;
constexpr int kHeroineSelect = 9;
constexpr int kScenarioStart = 10;
constexpr int kLoad = 11;
constexpr int kEventSelect = 12;
constexpr int kBookmark = 13;
constexpr int kCgGallery = 14;
constexpr int kRecollectionSelect = 15;
constexpr int kAlbumSelect = 16;
constexpr int kManzai = 17;
constexpr int kMemory = 18;
constexpr int kCgView = 19;
constexpr int kRecollection = 20;
constexpr int kAlbum = 21;
constexpr int kMusicRoom = 22;
constexpr int kCinema = 23;
constexpr int kFilmEnter = 24;
constexpr int kSettings = 25;
constexpr int kConfirm = 26;
constexpr int kMain = 27;
constexpr int kTechScenario = 28;
constexpr int kAnnounce = 29;
constexpr int kStaffRoll = 30;
constexpr int kAfterSaveData = 31;
constexpr int kEnd = 32;
constexpr int kFilmEnd = 33;
constexpr int kFilmEscape = 34;
constexpr int kSceneTestMenu = 35;
constexpr int kTalkTest = 36;
constexpr int kMenuTest = 37;

}  // namespace scene
