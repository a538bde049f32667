/*
 * Get has the cache load a page; OnLoad lays its text out in the one renderer the pages share,
 * then copies the result to the page's own surface, so the next layout leaves earlier pages alone.
 */
#include "game/shell/html_text_plane.h"

#include "frame/exceptions.h"

CHtmlTextPlane::CHtmlTextPlane(CScreenBinding* screen)
    : renderer_(MakeSmart<CScenarioTextRenderer>()), screen_(screen) {
    renderer_->SetScreen(screen);
}

CHtmlTextPlane::~CHtmlTextPlane() { Clear(); }

void CHtmlTextPlane::OnSetSize(int count) { pages_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void CHtmlTextPlane::Clear() { std::vector<smart_ptr<CTextSurface>>().swap(pages_); }

int CHtmlTextPlane::OnLoad(int n) {
    smart_ptr<CTextSurface>& slot = pages_.at(static_cast<std::size_t>(n));
    slot = MakeSmart<CTextSurface>(screen_);
    // The line is one message.
    textSource_.SetText(GetName(n) + "<HR>");
    CScenarioTextRenderer& renderer = *renderer_;
    renderer.committed = textSource_;
    renderer.Layout(true);
    // A page that could not be laid out, or one too small to keep after the
    // margin, stays an empty surface.
    CTextSurface* laidOut = renderer.GetPage();
    int width = 0, height = 0;
    if (!laidOut || laidOut->GetSize(&width, &height) != 0) return 0;
    CTextSurface& page = *slot;
    page.forceAlpha = true;
    // A 400 by 300 layout gives a 397 by 297 page. The copy starts at 0, 0, so the strip cut off
    // is at the right and bottom.
    if (page.Resize(width - 3, height - 3) != 0) return 0;
    page.BltMode0(laidOut, 0, 0);
    return 0;
}

int CHtmlTextPlane::OnRelease(int n) {
    pages_.at(static_cast<std::size_t>(n)).Release();
    return 0;
}

smart_ptr<CTextSurface> CHtmlTextPlane::Get(int n) {
    GetIndexMap()->Map(n);
    Load(n);
    // Load's result is not looked at, so this test is what keeps a bad index from reading outside
    // the vector.
    if (n < 0 || static_cast<std::size_t>(n) >= pages_.size())
        throw CIndexOutOfBoundsException(DescribeMissingEntry(n));
    return pages_[static_cast<std::size_t>(n)];
}
