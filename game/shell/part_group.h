#pragma once
// CPartGroup: the message window's parts, lists and players that every scene
// shares. The start-up scene fills it from the scenario engine once; scenes
// run and draw its parts, and the settings reach the band part and the
// players through it. Broadcasts act on the band part, the message part and
// the second part, in that order; an empty handle raises CNullPointerException.

#include "frame/smart_ptr.h"
#include "game/shell/band_part.h"
#include "game/shell/plane_loader.h"
#include "game/shell/screen_part.h"

class CButton;
class CCounter;
class CGUIButton;
class CGUIFrame;
class CHtmlPageView;
class CScenarioEngine;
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

    // Factories: each releases what the handle held and makes a new object
    // the handle owns.
    static void NewBandPart(smart_ptr<CScreenBandPart>& handle);
    static void NewFrame(smart_ptr<CGUIFrame>& handle);
    static void NewGuiButton(smart_ptr<CGUIButton>& handle);
    static void NewCounter(smart_ptr<CCounter>& handle);
    static void NewButton(smart_ptr<CButton>& handle);
    // The six buttons of a button group, as one array.
    static void NewButtonArray(smart_ptr<CButton>& handle);
    // Made without a screen: its user gives it one before rendering.
    static void NewTextSurface(smart_ptr<CTextSurface>& handle);

    smart_ptr<CPlaneLoaderEx> layerList0;
    smart_ptr<CPlaneLoaderEx> layerList1;
    smart_ptr<CSoundListPlayer> soundListPlayer;
    smart_ptr<CSoundPlayer> musicPlayer;
    smart_ptr<CScreenPart> messagePart;
    smart_ptr<CScenarioEngine> engine;
    smart_ptr<CScreenBandPart> bandPart;
    smart_ptr<CScreenPart> secondPart;
    smart_ptr<CPlaneLoaderEx> messageList;
    smart_ptr<CPlaneLoaderEx> list3;
    smart_ptr<CHtmlPageView> pageView;
};
