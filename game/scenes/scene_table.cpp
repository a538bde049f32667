/*
 * Connects scene numbers with the classes that implement them. At compile time the asserts compare
 * each class's kSceneNo with the constant that the rest of the program uses; at run time
 * RegisterGameScenes gives the factory one maker per class under that same kSceneNo. The asserted
 * and the registered classes are the same set, and a new scene needs its include, an assert and a
 * Register line. Registration builds no scene: a constructor runs when the factory calls the
 * maker.
 */
#include "game/scenes/scene_table.h"

#include "game/menus/bookmark_scene.h"
#include "game/menus/data_scenes.h"
#include "game/scenes/album_select_scene.h"
#include "game/scenes/announce_scene.h"
#include "game/scenes/cg_gallery_scene.h"
#include "game/scenes/cg_view_scene.h"
#include "game/scenes/cinema_scene.h"
#include "game/scenes/confirm_scene.h"
#include "game/scenes/end_scene.h"
#include "game/scenes/event_select_scene.h"
#include "game/scenes/extra_menu_scene.h"
#include "game/scenes/film_end_scene.h"
#include "game/scenes/film_enter_scene.h"
#include "game/scenes/film_escape_scene.h"
#include "game/scenes/game_start_scene.h"
#include "game/scenes/heroine_select_scene.h"
#include "game/scenes/logo_scene.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/manzai_scene.h"
#include "game/scenes/memory_scene.h"
#include "game/scenes/memory_select_scene.h"
#include "game/scenes/menu_test_scene.h"
#include "game/scenes/music_room_scene.h"
#include "game/scenes/opening_demo_scene.h"
#include "game/scenes/playback_scenes.h"
#include "game/scenes/recollection_select_scene.h"
#include "game/scenes/sample_scene.h"
#include "game/scenes/scenario_start_scene.h"
#include "game/scenes/scene_test_menu_scene.h"
#include "game/scenes/settings_scene.h"
#include "game/scenes/staff_roll_scene.h"
#include "game/scenes/talk_test_scene.h"
#include "game/scenes/tech_scenario_scene.h"
#include "game/scenes/title_scene.h"
#include "game/scenes/warning_scene.h"
#include "game/shell/scene_factory.h"
#include "game/shell/scene_numbers.h"

// The code below the scenes names them by the numbers of scene_numbers.h.
static_assert(CSampleScene::kSceneNo == scene::Number(scene::kSample));
// A mismatch stops the build at the line of the class concerned, so a scene cannot be registered
// under one number and requested under another. The test needs kSceneNo to be a compile-time
// constant. The names on the two sides need not match, as with CTitleLogoScene and kLogo here.
static_assert(CTitleLogoScene::kSceneNo == scene::Number(scene::kLogo));
static_assert(CWarningScene::kSceneNo == scene::Number(scene::kWarning));
static_assert(COpeningDemoScene::kSceneNo == scene::Number(scene::kOpeningDemo));
static_assert(CTitleScene::kSceneNo == scene::Number(scene::kTitle));
static_assert(CGameStartScene::kSceneNo == scene::Number(scene::kGameStart));
static_assert(CMemorySelectScene::kSceneNo == scene::Number(scene::kMemorySelect));
static_assert(CExtraMenuScene::kSceneNo == scene::Number(scene::kExtraMenu));
static_assert(CHeroineSelectScene::kSceneNo == scene::Number(scene::kHeroineSelect));
static_assert(CScenarioStartScene::kSceneNo == scene::Number(scene::kScenarioStart));
static_assert(CLoadScene::kSceneNo == scene::Number(scene::kLoad));
static_assert(CEventSelectScene::kSceneNo == scene::Number(scene::kEventSelect));
static_assert(CBookmarkScene::kSceneNo == scene::Number(scene::kBookmark));
static_assert(CCGGalleryScene::kSceneNo == scene::Number(scene::kCgGallery));
static_assert(CRecollectionSelectScene::kSceneNo == scene::Number(scene::kRecollectionSelect));
static_assert(CAlbumSelectScene::kSceneNo == scene::Number(scene::kAlbumSelect));
static_assert(CManzaiScene::kSceneNo == scene::Number(scene::kManzai));
static_assert(CMemoryScene::kSceneNo == scene::Number(scene::kMemory));
static_assert(CCGViewScene::kSceneNo == scene::Number(scene::kCgView));
static_assert(CRecollectionScene::kSceneNo == scene::Number(scene::kRecollection));
static_assert(CAlbumScene::kSceneNo == scene::Number(scene::kAlbum));
static_assert(CMusicRoomScene::kSceneNo == scene::Number(scene::kMusicRoom));
static_assert(CCinemaScene::kSceneNo == scene::Number(scene::kCinema));
static_assert(CFilmEnterScene::kSceneNo == scene::Number(scene::kFilmEnter));
static_assert(CSettingsScene::kSceneNo == scene::Number(scene::kSettings));
static_assert(CConfirmScene::kSceneNo == scene::Number(scene::kConfirm));
static_assert(CMainScene::kSceneNo == scene::Number(scene::kMain));
static_assert(CTechScenarioScene::kSceneNo == scene::Number(scene::kTechScenario));
static_assert(CAnnounceScene::kSceneNo == scene::Number(scene::kAnnounce));
static_assert(CStaffRollScene::kSceneNo == scene::Number(scene::kStaffRoll));
static_assert(CAfterSaveDataScene::kSceneNo == scene::Number(scene::kAfterSaveData));
static_assert(CEndScene::kSceneNo == scene::Number(scene::kEnd));
static_assert(CFilmEndScene::kSceneNo == scene::Number(scene::kFilmEnd));
static_assert(CFilmEscapeScene::kSceneNo == scene::Number(scene::kFilmEscape));
// The class sets kSceneNo to 35, so this holds while scene::Number(scene::kSceneTestMenu) is 35 as
// well. The menu's SceneNameTable lists its targets as plain literals that no assert compares, so
// renumbering a scene also means changing its row there by hand.
static_assert(CSceneTestMenuScene::kSceneNo == scene::Number(scene::kSceneTestMenu));
static_assert(CTalkTestScene::kSceneNo == scene::Number(scene::kTalkTest));
// The asserts cover numbers and not registration: a class that is asserted here but has no
// Register line below still compiles, and its number is then left to the factory's placeholder.
static_assert(CMenuTestScene::kSceneNo == scene::Number(scene::kMenuTest));

// Each call passes a number and a small function that makes the scene. This has to run before the
// factory is first asked for one of these numbers, since until then it has no maker for them from
// here.
void RegisterGameScenes() {
    // One line per built scene, in scene-number order.
    CSceneFactory::Register(CSampleScene::kSceneNo, [] { return new CSampleScene; });
    // Every call of a maker allocates a new scene and returns the raw pointer. Nothing here keeps
    // or frees it, so whoever calls the maker takes ownership. Two calls give two separate objects
    // with no member state carried from one to the other.
    CSceneFactory::Register(CTitleLogoScene::kSceneNo, [] { return new CTitleLogoScene; });
    CSceneFactory::Register(CWarningScene::kSceneNo, [] { return new CWarningScene; });
    CSceneFactory::Register(COpeningDemoScene::kSceneNo, [] { return new COpeningDemoScene; });
    // The new expression has no parentheses, so the object is default-initialised: a built-in
    // member with neither an initialiser nor a constructor setting it holds an indeterminate
    // value. Scene classes must therefore initialise such fields themselves.
    CSceneFactory::Register(CTitleScene::kSceneNo, [] { return new CTitleScene; });
    CSceneFactory::Register(CGameStartScene::kSceneNo, [] { return new CGameStartScene; });
    CSceneFactory::Register(CMemorySelectScene::kSceneNo, [] { return new CMemorySelectScene; });
    // A maker takes no arguments, so each scene must be default-constructible. Anything a scene
    // needs to know about how it was opened has to reach it after construction, as
    // CSceneTestMenuScene does by calling TakeCreationMessage in OnInit.
    CSceneFactory::Register(CExtraMenuScene::kSceneNo, [] { return new CExtraMenuScene; });
    CSceneFactory::Register(CHeroineSelectScene::kSceneNo, [] { return new CHeroineSelectScene; });
    CSceneFactory::Register(CScenarioStartScene::kSceneNo, [] { return new CScenarioStartScene; });
    CSceneFactory::Register(CLoadScene::kSceneNo, [] { return new CLoadScene; });
    CSceneFactory::Register(CEventSelectScene::kSceneNo, [] { return new CEventSelectScene; });
    CSceneFactory::Register(CBookmarkScene::kSceneNo, [] { return new CBookmarkScene; });
    CSceneFactory::Register(CCGGalleryScene::kSceneNo, [] { return new CCGGalleryScene; });
    CSceneFactory::Register(CRecollectionSelectScene::kSceneNo, [] { return new CRecollectionSelectScene; });
    CSceneFactory::Register(CAlbumSelectScene::kSceneNo, [] { return new CAlbumSelectScene; });
    CSceneFactory::Register(CManzaiScene::kSceneNo, [] { return new CManzaiScene; });
    CSceneFactory::Register(CMemoryScene::kSceneNo, [] { return new CMemoryScene; });
    CSceneFactory::Register(CCGViewScene::kSceneNo, [] { return new CCGViewScene; });
    CSceneFactory::Register(CRecollectionScene::kSceneNo, [] { return new CRecollectionScene; });
    CSceneFactory::Register(CAlbumScene::kSceneNo, [] { return new CAlbumScene; });
    CSceneFactory::Register(CMusicRoomScene::kSceneNo, [] { return new CMusicRoomScene; });
    CSceneFactory::Register(CCinemaScene::kSceneNo, [] { return new CCinemaScene; });
    CSceneFactory::Register(CFilmEnterScene::kSceneNo, [] { return new CFilmEnterScene; });
    CSceneFactory::Register(CSettingsScene::kSceneNo, [] { return new CSettingsScene; });
    CSceneFactory::Register(CConfirmScene::kSceneNo, [] { return new CConfirmScene; });
    CSceneFactory::Register(CTechScenarioScene::kSceneNo, [] { return new CTechScenarioScene; });
    CSceneFactory::Register(CAnnounceScene::kSceneNo, [] { return new CAnnounceScene; });
    // The number comes from the class and not from the position of the line, so moving a line does
    // not renumber a scene.
    CSceneFactory::Register(CMainScene::kSceneNo, [] { return new CMainScene; });
    CSceneFactory::Register(CStaffRollScene::kSceneNo, [] { return new CStaffRollScene; });
    CSceneFactory::Register(CAfterSaveDataScene::kSceneNo, [] { return new CAfterSaveDataScene; });
    CSceneFactory::Register(CEndScene::kSceneNo, [] { return new CEndScene; });
    CSceneFactory::Register(CFilmEndScene::kSceneNo, [] { return new CFilmEndScene; });
    CSceneFactory::Register(CFilmEscapeScene::kSceneNo, [] { return new CFilmEscapeScene; });
    // The development menu and the two test scenes below are registered unconditionally, like the
    // scenes of the game itself.
    CSceneFactory::Register(CSceneTestMenuScene::kSceneNo, [] { return new CSceneTestMenuScene; });
    CSceneFactory::Register(CTalkTestScene::kSceneNo, [] { return new CTalkTestScene; });
    CSceneFactory::Register(CMenuTestScene::kSceneNo, [] { return new CMenuTestScene; });
}
