#include "game/shell/scenario_text_renderer.h"

CScenarioTextRenderer::CScenarioTextRenderer() { glyph_ = MakeSmart<CTextSurface>(nullptr); }

CScenarioTextRenderer::~CScenarioTextRenderer() = default;

void CScenarioTextRenderer::DrawGlyph(const CTextSource& state, int x, int y, int code) {
    DrawPiece(state, x, y, code);
}

void CScenarioTextRenderer::DrawRuby(const CTextSource& state, int x, int y, int code) { DrawPiece(state, x, y, code); }

void CScenarioTextRenderer::DrawPiece(const CTextSource& state, int x, int y, int code) {
    CTextSurface& glyph = *glyph_;
    ApplyFont(glyph.font, state, code);
    if (glyph.RenderAntialias4x() != 0) return;
    int width = 0, height = 0;
    if (glyph.GetSize(&width, &height) != 0 || width <= 4 || height <= 4) return;
    // The rendered text carries the 4-pixel margin the layout left out.
    const Rect piece{0, 0, width - 4, height - 4};
    page_->BltMode1(&glyph, x, y, nullptr, &piece);
}

void CScenarioTextRenderer::PrepareSurface(int width, int height) {
    if (page_->GetOwner() != screen_) page_ = std::make_unique<CTextSurface>(screen_);
    page_->CreateSurface(width, height, true);
}
