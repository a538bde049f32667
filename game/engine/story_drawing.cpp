// The story picture, drawn in layers once a frame by the main-screen modes:
// the background with its transition, the three standing characters with
// theirs, the sixteen effect slots, the message window, the message text and
// the name plate. The update steps move the transitions on by one frame.
//
// Every number the state holds is checked against its list before a picture
// is taken from it, so a state restored from a save or set by a faulty
// script draws less, never reads outside a list.

#include <algorithm>

#include "game/engine/html_text.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_vars.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_plane.h"
#include "game/shell/text_loader.h"
#include "game/transitions/blend16.h"
#include "game/transitions/fade.h"
#include "game/transitions/game_screen.h"
#include "game/transitions/trans_blt.h"

namespace {

// The story area without the full-screen picture setting: the strip above
// and the message window below are left to the window.
constexpr int kStoryTop = 8;
constexpr int kStoryBottom = 367;
// A transition's phase while it runs; 255 and above draws the plain picture.
constexpr int kOpaque = 255;
constexpr int kDarkenEffect = 54;

int FullPictureFlag(const CScenarioEngine& e) {
    const smart_ptr<CGameVars> vars = e.GetGameVars();
    return vars ? vars->GetFlag(flag::kWholePictureArea) : 0;
}

int CountOf(const smart_ptr<CPlaneLoaderEx>& list) { return list ? list->GetCount() : 0; }

bool InList(int n, const smart_ptr<CPlaneLoaderEx>& list) { return n >= 0 && n < CountOf(list); }

// The picture's size; false when it has no pixels.
bool SizeOf(CSurface* picture, int& width, int& height) {
    width = height = 0;
    return picture && picture->GetSize(&width, &height) == 0 && width > 0 && height > 0;
}

void ClearToBlack(CSurface* target) {
    const std::uint32_t fill = target->GetFillColor();
    target->SetFillColor(0);
    target->Clear(nullptr);
    target->SetFillColor(fill);
}

// Centre column of a character slot: 160, 320, 480.
int SlotCentre(int slot) { return (5 * slot + 5) * 32; }

}  // namespace

void CScenarioEngine::UpdateBackground(CPlane* /*target*/) {
    if (InList(bgNumber, GetPlaneList(PlaneList::kBackground)) && bgFade.current < kPhaseEnd) bgFade.IncClamp();
}

void CScenarioEngine::DrawBackground(CPlane* target, int /*fromMode*/) {
    if (!target || !*target) return;
    CSurface* surface = target->get();
    const Rect clip = FullPictureFlag(*this) != 0 ? Rect{0, 0, game_screen::kWidth, game_screen::kHeight}
                                                  : Rect{0, kStoryTop, game_screen::kWidth, kStoryBottom};
    const smart_ptr<CPlaneLoaderEx> list = GetPlaneList(PlaneList::kBackground);
    if (!InList(bgNumber, list)) {
        ClearToBlack(surface);
        return;
    }
    const int phase = bgFade.current;
    int width = 0;
    int height = 0;
    if (phase < kOpaque && InList(previousBg, list)) {
        const CPlane previous = list->GetPlane(previousBg);
        if (SizeOf(previous.get(), width, height)) surface->BltMode0(previous.get(), 0, 0, nullptr, nullptr, &clip);
    }
    if (bgEffect == kDarkenEffect && bgNumber == 0 && !bgRestored) {
        // Darkens what is on the target by the phase on every frame, then
        // leaves it black.
        if (phase <= kOpaque) {
            const std::uint32_t v = static_cast<std::uint32_t>(std::max(phase, 0));
            surface->SubColorEffect(v << 16 | v << 8 | v, nullptr);
        } else {
            ClearToBlack(surface);
        }
        return;
    }
    const CPlane picture = list->GetPlane(bgNumber);
    if (!SizeOf(picture.get(), width, height)) {
        ClearToBlack(surface);
        return;
    }
    CTransBlt::Blt(bgEffect, surface, picture.get(), 0, 0, phase, 0, 255, &clip);
}

void CScenarioEngine::UpdateStandCharacters(CPlane* /*target*/) {
    const smart_ptr<CPlaneLoaderEx> list = GetPlaneList(PlaneList::kCharacter);
    for (int s = 0; s < kSlots; ++s) {
        if (!InList(charaNumber[s], list)) continue;
        CCounter& fade = charaFade[s];
        fade.IncClamp();
        if (fade.current >= kOpaque) previousChara[s] = -1;
        if (fade.down && fade.current == 0) {
            charaNumber[s] = -1;
            previousChara[s] = -1;
        }
    }
}

void CScenarioEngine::DrawStandCharacters(CPlane* target, int /*fromMode*/) {
    if (!target || !*target) return;
    CSurface* surface = target->get();
    // The order is kept packed: empty entries move to its end.
    while (slotOrder[0] == -1 && (slotOrder[1] != -1 || slotOrder[2] != -1)) {
        std::rotate(slotOrder.begin(), slotOrder.begin() + 1, slotOrder.end());
        slotOrder[kSlots - 1] = -1;
    }
    const int full = FullPictureFlag(*this);
    if (full != 0 && full != 1) return;
    const int top = full ? 0 : kStoryTop;
    const int bottom = full ? game_screen::kHeight : kStoryBottom;
    const smart_ptr<CPlaneLoaderEx> list = GetPlaneList(PlaneList::kCharacter);
    // The most recently entered slot is drawn last, on top.
    for (int k = kSlots - 1; k >= 0; --k) {
        const int s = slotOrder[k];
        if (s < 0 || s >= kSlots || !InList(charaNumber[s], list)) continue;
        const int current = charaNumber[s];
        const int previous = previousChara[s];
        const int phase = charaFade[s].current;
        if (previous != -1 && previous != current && InList(previous, list)) {
            const CPlane from = list->GetPlane(previous);
            const CPlane to = list->GetPlane(current);
            // The level saturates: 256 is the finished change, not level 0.
            const int level = std::clamp(phase, 0, 255);
            BlendSurface16(from.get(), to.get(), surface, static_cast<std::uint8_t>(level), SlotCentre(s), top, bottom);
            continue;
        }
        const CPlane picture = list->GetPlane(current);
        int width = 0;
        int height = 0;
        if (!SizeOf(picture.get(), width, height)) continue;
        const int x = SlotCentre(s) - (width >> 1);
        const int shown = previous == current ? kOpaque : phase;
        if (full) {
            CTransBlt::Blt(charaEffect[s], surface, picture.get(), x, 0, shown, 2, 255, nullptr);
        } else {
            const Rect clip{x, kStoryTop, x + width, kStoryBottom};
            CTransBlt::Blt(charaEffect[s], surface, picture.get(), x, 0, shown, 2, 255, &clip);
        }
    }
}

void CScenarioEngine::DrawEffects(CPlane* target, int first) {
    if (!target || first < 0) return;
    for (int i = first; i < first + 8 && i < kEffectSlots; ++i) {
        if (effectSlots[i].visible && effects[i]) effects[i]->Draw(*target, effectSlots[i].alpha.current);
    }
}

void CScenarioEngine::StepEffects(CPlane* target, int first) {
    if (!target || first < 0) return;
    for (int i = first; i < first + 8 && i < kEffectSlots; ++i) {
        EffectSlot& slot = effectSlots[i];
        if (!slot.visible) continue;
        const int v = slot.alpha.current;
        slot.alpha.Step(true);
        if (slot.alpha.current == slot.alpha.end) {
            slot.visible = false;
            effects[i].Release();
        } else if (effects[i]) {
            effects[i]->DrawAfter(*target, v);
        }
    }
}

void CScenarioEngine::DrawMessageWindow(CPlane* target) {
    if (!target || !*target) return;
    // The part picture is a plain picture: it has no frames for the extra
    // word to select, so the whole picture is drawn.
    for (const WindowPart& part : windowParts) {
        CSurface* picture = part.picture.get();
        int width = 0;
        int height = 0;
        if (SizeOf(picture, width, height)) (*target)->BltAuto(picture, part.x, part.y);
    }
}

namespace {

CSurface* PageOf(const smart_ptr<CHtmlText>& text) {
    auto* plane = dynamic_cast<CScenarioTextPlane*>(text.get());
    return plane ? plane->GetPage() : nullptr;
}

}  // namespace

void CScenarioEngine::DrawMessageText(CPlane* target) {
    CSurface* page = PageOf(messageText);
    int width = 0;
    int height = 0;
    if (!target || !*target || !SizeOf(page, width, height)) return;
    (*target)->BltAuto(page, messageX, messageY);
}

void CScenarioEngine::DrawMessageGlyphs(CPlane* target, int n) {
    CSurface* page = PageOf(messageText);
    int width = 0;
    int height = 0;
    if (!target || !*target || !SizeOf(page, width, height)) return;
    const std::vector<Rect>& boxes = messageText->glyphBoxes;
    const int count = std::min(n, static_cast<int>(boxes.size()));
    for (int i = 0; i < count; ++i) {
        const Rect& box = boxes[i];
        (*target)->BltAuto(page, messageX + box.left, messageY + box.top, nullptr, &box);
    }
}

void CScenarioEngine::DrawNamePlate(CPlane* target, int n) {
    if (!target || !*target || !namePlates || n < 0 || n >= namePlates->GetCount()) return;
    CTextSurface* plate = namePlates->GetWithReload(n);
    int width = 0;
    int height = 0;
    if (SizeOf(plate, width, height)) (*target)->BltAuto(plate, namePlateX, namePlateY);
}
