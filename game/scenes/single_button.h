#pragma once
// The one-button lists that the title, the confirmation and the choice
// screens place themselves: picture list, picture base, place, mouse and
// state in one call, and the per-frame tests the scenes make on them.

#include "frame/smart_ptr.h"
#include "game/shell/button_names.h"

class CButtonList;
class CMouse;
class CPlaneLoaderEx;

// Sets the list up and lets it take input (a list without pictures stays
// without input and never reports a click).
void SetUpSingleButton(CButtonList& button, const smart_ptr<CPlaneLoaderEx>& pictures, int pictureBase, int x, int y,
                       CMouse* mouse, ButtonState state);

// The pointer entered the button this frame.
bool IsEntered(const CButtonList& button);
bool IsHovered(const CButtonList& button);
// Clicked this frame and not disabled.
bool IsChosen(const CButtonList& button);
