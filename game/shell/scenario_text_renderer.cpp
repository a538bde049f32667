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
    // The page takes the rendered glyph less the layout's margin: its
    // extent is the cell and advance plus 3, so the glyph's ink is kept
    // inside the cell less the rest of the margin.
    constexpr int kExtentMargin = 3;
    constexpr int kCut = kGlyphMargin - kExtentMargin;
    glyph.font.SetInkMargins(kCut, kCut);
    if (glyph.RenderAntialias4x() != 0) return;
    int width = 0, height = 0;
    if (glyph.GetSize(&width, &height) != 0 || width <= kGlyphMargin || height <= kGlyphMargin) return;
    const Rect piece{0, 0, width - kGlyphMargin, height - kGlyphMargin};
    page_->BltMode1(&glyph, x, y, nullptr, &piece);
}

void CScenarioTextRenderer::PrepareSurface(int width, int height) {
    if (page_->GetOwner() != screen_) page_ = std::make_unique<CTextSurface>(screen_);
    page_->CreateSurface(width, height, true);
}
