#pragma once
// CHtmlTextPlane: a numbered list of message pages. Each line of the list
// file is one page of the game's message text; loading entry i lays the page
// out and keeps it as a text surface with per-pixel alpha, three pixels
// narrower and lower than the laid-out page (the layout's margin).
//
// STAND-IN: the message text engine comes with the scenario engine. Until
// then a page is the line drawn as plain anti-aliased text; the layout
// through the engine's renderer and text source replaces LayOutPage.

#include <vector>

#include "frame/load_cache.h"
#include "frame/smart_ptr.h"
#include "graphics/text_surface.h"

class CScreenBinding;

class CHtmlTextPlane : public CLoadCache {
public:
    explicit CHtmlTextPlane(CScreenBinding* screen);
    ~CHtmlTextPlane() override;

    void OnSetSize(int count) override;
    void Clear() override;
    int OnLoad(int n) override;
    int OnRelease(int n) override;

    // Page n, loading it when needed. An index outside the list raises
    // CIndexOutOfBoundsException.
    smart_ptr<CTextSurface> Get(int n);

private:
    // Lays the page text out into `page`. Stand-in: plain text, see above.
    void LayOutPage(const std::string& text, CTextSurface& page);

    std::vector<smart_ptr<CTextSurface>> pages_;
    CScreenBinding* screen_;
};
