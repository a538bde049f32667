#pragma once
// What the gallery cells and the selection items share: a one-button frame
// taken from the part group's button pictures, the look of their captions,
// and drawing a picture only when it has pixels.

#include <string>

#include "frame/smart_ptr.h"
#include "game/shell/button_list.h"
#include "graphics/plane.h"

class CMouse;
class CPartGroup;

// The frame's pictures are 380 and the following ones of the button list.
constexpr int kItemFramePictureBase = 380;

// A button at (x, y) that follows the mouse; it can be chosen only when
// enabled (momentary), else it shows its fixed picture (disabled).
smart_ptr<CButtonList> MakeItemFrame(CPartGroup* parts, CMouse* mouse, int x, int y, bool enabled);

// Caption look: 2 while the button shows its click, 1 while the pointer is
// over an enabled button, else 0.
int ItemLook(const CButtonList& button, bool enabled);

// A new plane holding the named picture; it stays empty when the file cannot
// be read.
CPlane LoadItemPicture(const std::string& file);

// True when the plane holds pixels; empty planes are skipped when drawing.
bool HasPicture(const CPlane& picture);

// Plain copy, and the automatic blit (alpha blend for alpha pictures, else a
// colour-key copy); both draw nothing from an empty plane.
void DrawItemCopy(CPlane* target, const CPlane& picture, int x, int y);
void DrawItemAuto(CPlane* target, const CPlane& picture, int x, int y);
