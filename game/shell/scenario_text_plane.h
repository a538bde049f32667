#pragma once
// CScenarioTextPlane: the game's HTML text object that owns the surface its
// messages are laid out into (the page) and a scratch surface for drawing
// single glyphs. This base class draws nothing and makes its page without a
// screen, which gives it no memory: every text object the game makes is the
// CScenarioTextRenderer built on it.

#include <memory>

#include "frame/smart_ptr.h"
#include "game/engine/html_text.h"
#include "graphics/text_surface.h"

class CScenarioTextPlane : public CHtmlText {
public:
    CScenarioTextPlane();
    ~CScenarioTextPlane() override;

    // The surface the text is laid out into.
    virtual CTextSurface* GetPage();
    // Stores the screen and makes a new glyph surface for it; answers that
    // surface.
    virtual CTextSurface* SetScreen(CScreenBinding* screen);
    virtual CScreenBinding* GetScreen();

    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void DrawRuby(const CTextSource&, int, int, int) override {}
    // Makes the page without alpha (which fails without a screen).
    void PrepareSurface(int width, int height) override;

protected:
    // The page; its screen is the one given when it was made.
    std::unique_ptr<CTextSurface> page_;
    smart_ptr<CTextSurface> glyph_;
    CScreenBinding* screen_ = nullptr;
};
