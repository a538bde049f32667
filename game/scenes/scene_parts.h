#pragma once
// The shared parts of the part group as the scenes reach them: the six-button
// row, its picture list, the system background, story background and screen
// title lists, the help-text part and the two sound players. Every accessor
// gives null while the group does not hold the part, and the helpers below do
// nothing then, so a scene runs (and draws what it has) on a half-wired group.

#include "frame/smart_ptr.h"
#include "game/shell/game_numbers.h"
#include "graphics/plane.h"

class CButtonGroup;
class CHtmlPageView;
class CKeyBase;
class CMouse;
class CPartGroup;
class CPartList;
class CPlaneLoaderEx;
class CScenarioEngine;
class CScene;
class CSoundListPlayer;
class CSoundPlayer;

namespace scene_parts {

CButtonGroup* ButtonRow(CPartGroup* group);
CPlaneLoaderEx* ButtonPictures(CPartGroup* group);
// The same list as a shared handle, for the parts that keep it.
smart_ptr<CPlaneLoaderEx> SharedButtonPictures(CPartGroup* group);
CPlaneLoaderEx* SystemBackgrounds(CPartGroup* group);
CPlaneLoaderEx* Backgrounds(CPartGroup* group);
CPartList* ScreenTitle(CPartGroup* group);
CHtmlPageView* HelpText(CPartGroup* group);
CSoundListPlayer* SoundEffects(CPartGroup* group);
CSoundPlayer* Music(CPartGroup* group);
// The scenario engine the startup scene built.
CScenarioEngine* Engine(CPartGroup* group);

// Picture n of a list; an empty plane without the list or outside it.
CPlane Picture(CPlaneLoaderEx* list, int n);
// The width of picture n, 0 when it has none.
int PictureWidth(CPlaneLoaderEx* list, int n);

// Music n of the group's player: played once, looping, or stopped. An index
// the music list does not hold plays nothing.
void PlayMusicOnce(CPartGroup* group, int n);
void PlayMusic(CPartGroup* group, int n);
void StopMusic(CPartGroup* group);

// The sound effect armed on the group's player.
void PlaySound(CPartGroup* group, SoundEffect effect);
// The sound effect loaded into the player's cache without playing.
void PreloadSound(CPartGroup* group, SoundEffect effect);

// The group's three drawn parts (band, button row, screen title): shown or
// hidden, updated against the target (pointer, hover, clicks), drawn.
void SetAll(CPartGroup* group, bool visible);
void UpdateParts(CPartGroup* group, CPlane* target);
void DrawParts(CPartGroup* group, CPlane* target);

void SetScreenTitle(CPartGroup* group, int n);
void ShowScreenTitle(CPartGroup* group, bool visible);
void SetHelp(CPartGroup* group, int n);
void ShowHelp(CPartGroup* group, bool visible);
void DrawHelp(CPartGroup* group, CPlane* target);

// The mouse and the virtual keys the scene reads: the game main's.
CMouse* Mouse(const CScene& scene);
CKeyBase* Keys(const CScene& scene);
// Cancel: a right-button push outside the guard time or virtual key 0 (Esc).
bool IsCancel(const CScene& scene);

}  // namespace scene_parts
