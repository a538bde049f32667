#pragma once
// CScenarioTextRenderer: the text object that lays the game's messages out
// into a page with per-pixel alpha. Each glyph is rendered anti-aliased into
// the glyph surface and copied with its colour key onto the page. It needs a
// screen for both, so its maker calls SetScreen before any layout; without
// one, layouts draw nothing.

#include "game/shell/scenario_text_plane.h"

class CScenarioTextRenderer : public CScenarioTextPlane {
public:
    CScenarioTextRenderer();
    ~CScenarioTextRenderer() override;

    void DrawGlyph(const CTextSource& state, int x, int y, int code) override;
    void DrawRuby(const CTextSource& state, int x, int y, int code) override;
    // Binds the page to the screen and makes it with per-pixel alpha.
    void PrepareSurface(int width, int height) override;

private:
    void DrawPiece(const CTextSource& state, int x, int y, int code);
};
