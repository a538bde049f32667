#pragma once
// The steps the reading modes share: the story picture's move and draw in
// their fixed order, the reveal of the message glyph by glyph, the page
// advance that keeps the state history free of pages without text, and the
// input tests every mode makes the same way.

#include "game/shell/game_numbers.h"

class CKeyBase;
class CMouse;
class CPlane;
struct Rect;
class CScenarioEngine;
class CScenarioState;

namespace reading {

// Keyboard codes of F1 .. F6 on the keyboard device.
constexpr int kKeyF1 = 0x3B;

// Background, effects 0..7, characters, popups, effects 8..15 and, unless
// parts is false, the message-window parts.
void MovePicture(CScenarioEngine& engine, CPlane* target, bool parts = true);
void DrawPicture(CScenarioEngine& engine, CPlane* target, bool parts = true);

// Glyphs the laid-out message has.
int GlyphCount(CScenarioEngine& engine);
// One step of the reveal counter. It is held at its end: wrapping back to
// its start would begin a message shown whole all over again.
void StepRevealCounter(CScenarioEngine& engine);
// One step of the reveal counter; the message counts as fully shown (and
// the next-page indicator starts) once the value before the step had
// reached the glyph count, one frame after the last glyph appeared.
void StepReveal(CScenarioEngine& engine);
// The whole message once the reveal has reached the glyph count (or when
// whole is set), else its first glyphs.
void DrawMessage(CScenarioEngine& engine, CPlane* target, bool whole = false);
// Shows the rest of the message on the next frame.
void RevealAll(CScenarioEngine& engine);

// AdvanceMessage(false); when the new message has no glyphs, the state it
// appended to the history (if it appended one) is dropped again. Returns
// whether the history kept a new state (never a page without text).
bool AdvancePage(CScenarioEngine& engine);
// Removes the newest entry of the state history, when there is one.
void DropNewestState(CScenarioEngine& engine);

// Two states name the same scenario (compared as text) and text position;
// false when either is missing.
bool SamePlace(const CScenarioState* a, const CScenarioState* b);

// The speed button: speed index + 1, back to 0 after 3.
void CycleMessageSpeed(CScenarioEngine& engine);

// Input of this frame: a push outside the mouse's guard time, Esc pushed,
// Ctrl held, function key n (0 for F1) pushed on the keyboard device.
bool LeftPush(CMouse* mouse);
bool RightPush(CMouse* mouse);
bool EscapePush(CKeyBase* key);
bool ControlHeld(CKeyBase* key);
bool FunctionKeyPush(CKeyBase* key, int n);

// Picture n of the system picture list at (x, y), clipped to clip when
// given; nothing when the list lacks the picture.
void DrawSystemPicture(CScenarioEngine& engine, CPlane* target, int n, int x, int y, const Rect* clip = nullptr);

// The sound effect of the engine's list (ignored past the list).
void PlayEffect(CScenarioEngine& engine, SoundEffect effect);
// Sets the mouse's guard time.
void Guard(CScenarioEngine& engine, int frames);

// The message speed setting as an index of the engine's speeds: the stored
// value when it lies in 0 .. kSpeeds - 1, else 0 (the first speed).
int MessageSpeed(CScenarioEngine& engine);

}  // namespace reading
