#pragma once
// What the scenes that host a story run share: the engine's per-frame move,
// input and draw through its mode stack, and the message-window buttons set
// up for reading.

class CButtonGroup;
class CGameVars;
class CPlane;
class CScenarioEngine;

namespace story_host {

// The picture numbers of the six window buttons while reading; button 4's
// follows the picture-area flag (115): whole screen 68, band 72.
void SetReadingPictures(CButtonGroup& buttons, const CGameVars& vars);

}  // namespace story_host
