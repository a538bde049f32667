#pragma once
// What the menus and the data and settings screens reach through the shared
// part group: the six menu buttons (the message window's button row), the
// button and system picture lists, the help panel, the screen title, the
// sound effects, and the game main's mouse and keys. Every helper does
// nothing, or answers null, for a part the group does not hold, so a screen
// runs (silently, or without that picture) on a group that is only partly
// wired.

#include "frame/smart_ptr.h"
#include "game/shell/game_numbers.h"

class CButton;
class CButtonGroup;
class CGameMain;
class CHtmlPageView;
class CKeyBase;
class CMouse;
class CPartGroup;
class CPartList;
class CPlane;
class CPlaneLoaderEx;

CButtonGroup* MenuButtons(CPartGroup& group);
smart_ptr<CPlaneLoaderEx> ButtonPictures(CPartGroup& group);
smart_ptr<CPlaneLoaderEx> SystemPictures(CPartGroup& group);
CHtmlPageView* HelpPanel(CPartGroup& group);
CPartList* ScreenTitle(CPartGroup& group);
CMouse* GroupMouse(CPartGroup& group);
CKeyBase* GroupKeys(CPartGroup& group);

// Requests the sound effect of the group's sound-list player.
void PlayEffect(CPartGroup& group, SoundEffect effect);
void SetMouseGuard(CPartGroup& group, int frames);
// A right-button push outside the mouse's guard time, or a push of virtual
// key 0 (Esc), in this frame.
bool CancelPushed(CPartGroup& group);

// The group's three GUI parts (window background, menu buttons, screen
// title): shown or hidden, updated, drawn.
void ShowGroupParts(CPartGroup& group, bool shown);
void UpdateGroupParts(CPartGroup& group, CPlane* target);
void DrawGroupParts(CPartGroup& group, CPlane* target);
// Every picture and text list of the group lets go of its loaded entries;
// they load again on next use.
void ReleaseGroupPictures(CPartGroup& group);

// The help panel shows entry `code` of its text list; a code the list does
// not hold shows nothing.
void SetHelpCode(CPartGroup& group, int code);
void DrawHelp(CPartGroup& group, CPlane* target);

// Picture n of the system picture list at (x, y), colour-key copy or alpha
// blend by its format; nothing for a picture the list does not hold.
void DrawSystemPicture(CPartGroup& group, CPlane* target, int n, int x, int y);

// The mouse's view of one button: over it now, came onto it this frame,
// clicked this frame.
bool IsHighlighted(const CButton& button);
bool HighlightBegan(const CButton& button);
bool IsClicked(const CButton& button);
