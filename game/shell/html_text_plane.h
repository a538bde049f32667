#pragma once
// CHtmlTextPlane: a numbered list of message pages. Each line of the list
// file is one page of the game's message text; loading entry i lays the page
// out with the list's text style through its renderer and keeps the result
// as a text surface with per-pixel alpha, three pixels narrower and lower
// than the laid-out page (the layout's margin).

#include <string>
#include <vector>

#include "frame/load_cache.h"
#include "frame/smart_ptr.h"
#include "game/engine/text_source.h"
#include "game/shell/scenario_text_renderer.h"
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

    // The message style pages are laid out with (the engine's, copied in
    // when the shared parts are wired); its text is set per page.
    void SetTextSource(const CTextSource& style) { textSource_ = style; }
    const CTextSource& GetTextSource() const { return textSource_; }
    CScenarioTextRenderer& GetRenderer() const { return *renderer_; }

private:
    std::vector<smart_ptr<CTextSurface>> pages_;
    smart_ptr<CScenarioTextRenderer> renderer_;
    CTextSource textSource_;
    CScreenBinding* screen_;
};
