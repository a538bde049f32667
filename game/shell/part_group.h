#pragma once
// CPartGroup: the message window's parts, lists and players that every scene
// shares. The start-up scene fills it from the scenario engine once; scenes
// run and draw its parts, and the settings reach the band part and the
// players through it. Broadcasts act on the band part, the message part and
// the second part, in that order; an empty handle raises CNullPointerException.
// The group also knows the game main, its screen and its game system, none of
// which it owns.

#include "frame/smart_ptr.h"
#include "game/engine/scenario_engine_interface.h"
#include "game/shell/band_part.h"
#include "game/shell/plane_loader.h"
#include "game/shell/screen_part.h"

class CButton;
class CButtonGroup;
class CPartList;
class CScenarioEngine;
class CCounter;
class CGUIButton;
class CGameMain;
class CGameSystem;
class CGUIFrame;
class CHtmlPageView;
class CScreen;
class CScenarioTextRenderer;
class CSoundListPlayer;
class CSoundPlayer;
class CTextSurface;

class CPartGroup {
public:
    // Every handle empty but the band part, which the group makes.
    CPartGroup();
    virtual ~CPartGroup();
    CPartGroup(const CPartGroup&) = delete;
    CPartGroup& operator=(const CPartGroup&) = delete;

    virtual void UpdateAll(CPlane* target);
    virtual void DrawAll(CPlane* target);
    void SetVisibleAll(bool visible);
    // Frees the pictures of the four plane lists and the page view's pages;
    // they load again on demand.
    void ReleaseAll();

    // Copies the engine's shared lists, players and parts into the group:
    // background and character lists, sound-effect and music players, the
    // message-window buttons (and their picture list), the screen title, the
    // system picture list and the tutorial page view. The page view's pages
    // are laid out in the engine's message style and it is placed at the
    // message position; the band part gets the last message-window part's
    // picture and place. Without an engine nothing changes.
    void WireSharedParts();

    // The game main the group reaches for screen captures, its screen and its
    // game system; none of them is owned, and each is null until set.
    void SetGameMain(CGameMain* main) { gameMain_ = main; }
    CGameMain* GetGameMain() const { return gameMain_; }
    void SetScreen(CScreen* screen);
    smart_ptr<CScreen> GetScreen() const { return screen_; }
    void SetGameSystem(CGameSystem* system);
    smart_ptr<CGameSystem> GetGameSystem() const { return gameSystem_; }

    // The parts by the names the scenes use. Each answers an empty handle
    // when the group does not hold the part (no engine yet, or a layout
    // without its key), and the broadcasts below skip missing parts: none of
    // them throws.
    smart_ptr<CScenarioEngine> GetEngine() const;
    // The six message-window buttons and their picture list.
    smart_ptr<CButtonGroup> GetButtonList() const;
    smart_ptr<CPlaneLoaderEx> GetButtonPictures() const { return messageList; }
    smart_ptr<CPlaneLoaderEx> GetSystemBGList() const { return list3; }
    smart_ptr<CPlaneLoaderEx> GetBGList() const { return layerList0; }
    smart_ptr<CPlaneLoaderEx> GetCharaList() const { return layerList1; }
    // The help part: the page view of the tutorial texts (page n of it is
    // help text n).
    smart_ptr<CHtmlPageView> GetTutorialText() const { return pageView; }
    smart_ptr<CPartList> GetScreenTitle() const;
    // The bands above and below the message window.
    smart_ptr<CScreenBandPart> GetLetterbox() const { return bandPart; }
    smart_ptr<CSoundListPlayer> GetSoundPlayer() const { return soundListPlayer; }
    smart_ptr<CSoundPlayer> GetBgmPlayer() const { return musicPlayer; }
    // Shows (true) or hides the letterbox, the buttons and the screen title.
    void SetAll(bool visible);
    // Frees the pictures of the lists the group holds; they load again on
    // demand.
    void ResetAll();
    // Per-frame update and draw of the letterbox, the buttons and the screen
    // title.
    void UpdateParts(CPlane* target);
    void DrawParts(CPlane* target);

    // Factories: each releases what the handle held and makes a new object
    // the handle owns.
    static void NewBandPart(smart_ptr<CScreenBandPart>& handle);
    static void NewButton(smart_ptr<CButton>& handle);
    // The six buttons of a button group, as one array.
    static void NewButtonArray(smart_ptr<CButton>& handle);
    // Made without a screen: its user calls SetScreen before any layout.
    static void NewRenderer(smart_ptr<CScenarioTextRenderer>& handle);

    smart_ptr<CPlaneLoaderEx> layerList0;
    smart_ptr<CPlaneLoaderEx> layerList1;
    smart_ptr<CSoundListPlayer> soundListPlayer;
    smart_ptr<CSoundPlayer> musicPlayer;
    smart_ptr<CScreenPart> messagePart;
    smart_ptr<IScenarioEngine> engine;
    smart_ptr<CScreenBandPart> bandPart;
    smart_ptr<CScreenPart> secondPart;
    smart_ptr<CPlaneLoaderEx> messageList;
    smart_ptr<CPlaneLoaderEx> list3;
    smart_ptr<CHtmlPageView> pageView;

private:
    CGameMain* gameMain_ = nullptr;
    smart_ptr<CScreen> screen_;
    smart_ptr<CGameSystem> gameSystem_;
};
