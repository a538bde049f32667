/*
 * Tests font drawing with three text surfaces that share one size counter. A click in OnMove
 * advances the counter and sets up the three fonts again; OnDraw paints those fonts each frame
 * through the device context of the target.
 */
#include "game/scenes/sample_scene.h"

#include "frame/mouse.h"
#include "game/shell/game_main.h"
#include "game/shell/scene_screen.h"
#include "graphics/dib_surface.h"
#include "graphics/plane.h"

namespace {
constexpr int kSampleX = 100;
constexpr int kSampleY[3] = {100, 150, 200};
}  // namespace

void CSampleScene::OnInit() {
    TakeCreationMessage();
    for (smart_ptr<CTextSurface>& sample : m_samples) {
        sample.Release();
        sample = MakeSmart<CTextSurface>(ThreadScreenBinding());
    }
    // The end value 26 is not shown itself: the size after 25 is 0 again.
    m_sizeCounter.Set(0, 26, 1);
    m_sizeCounter.Reset();
}

// Texts, sizes and colours are set only here, so the sample lines have no text from this scene
// until the first click.
void CSampleScene::OnMove(CPlane*) {
    if (!gameMain) return;
    smart_ptr<CMouse> mouse = gameMain->GetMouse();
    if (mouse.IsNull() || !mouse->IsPushLButton()) return;
    m_sizeCounter.Inc();
    const int size = m_sizeCounter.current;

    CFont& first = m_samples[0]->font;
    first.SetTextFormat("%s", "サンプルです");
    first.SetSize(size);
    first.SetShadowColor(CFont::kNoColor);

    CFont& second = m_samples[1]->font;
    second.SetTextFormat("%s", "サンプル２です");
    second.SelectFace(0);
    second.SetSize(size);
    second.SetColor(0xFFFFFF);
    second.SetShadowColor(CFont::kNoColor);

    CFont& third = m_samples[2]->font;
    third.SetTextFormat("%s", "サンプル３です");
    third.SetSize(size);
    third.SetShadowColor(CFont::kNoColor);

    // Rendered to exercise the three styles; the scene draws the fonts
    // themselves, not these surfaces.
    m_samples[0]->RenderPlain();
    m_samples[1]->RenderAntialias2x();
    m_samples[2]->RenderAntialias4x();
}

void CSampleScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    // Only a DIB surface can give the drawing context needed here; with another kind of surface
    // nothing is drawn.
    auto* surface = dynamic_cast<CDIBSurface*>(target->get());
    if (!surface) return;
    DrawContext* dc = surface->GetDC();
    if (!dc) return;
    for (int i = 0; i < 3; ++i) m_samples[i]->font.OnDraw(dc, kSampleX, kSampleY[i]);
    // Every context obtained above has to be given back; the early returns all come before there
    // is one to release.
    surface->ReleaseDC(dc);
}
