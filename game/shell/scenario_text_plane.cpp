/*
 * Makes the page once, without a screen, and a fresh glyph surface at each SetScreen.
 */
#include "game/shell/scenario_text_plane.h"

CScenarioTextPlane::CScenarioTextPlane() : page_(std::make_unique<CTextSurface>(nullptr)) {}

CScenarioTextPlane::~CScenarioTextPlane() = default;

CTextSurface* CScenarioTextPlane::GetPage() { return page_.get(); }

CTextSurface* CScenarioTextPlane::SetScreen(CScreenBinding* screen) {
    // Only the glyph surface gets the new screen; the page keeps the null it was made with.
    screen_ = screen;
    glyph_ = MakeSmart<CTextSurface>(screen);
    return glyph_.get();
}

CScreenBinding* CScenarioTextPlane::GetScreen() { return screen_; }

void CScenarioTextPlane::PrepareSurface(int width, int height) { page_->CreateSurface(width, height, false); }
