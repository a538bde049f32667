/*
 * Shows the seen CGs of one group and cross-fades between them. The group is not held in a member:
 * CurrentGroup reads it from the system flag each time, and StepGroup changes it by writing that
 * flag. Two planes take turns as old and new picture, with m_current naming the old one. Show
 * swaps them and restarts the fade, OnMove advances it, and OnDraw mixes the planes by its level.
 */
#include "game/scenes/cg_view_scene.h"

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/virtual_key_names.h"
#include "game/scenes/cg_gallery_items.h"
#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const SideButtonTable CCGViewScene::kButtons = {{
    {148, ButtonState::kMomentary, 126},  // hide the interface
    {8, ButtonState::kMomentary, 127},    // next group
    {12, ButtonState::kMomentary, 128},   // previous group
    {4, ButtonState::kMomentary, 129},    // gallery
    {332, ButtonState::kMomentary, 130},  // title
    {0, ButtonState::kDisabled, 0},
}};

namespace {

constexpr int kFadeStep = 9;
constexpr int kFadeFull = 255;

CPlane LoadPicture(const std::string& file) {
    CPlane plane;
    if (!plane.IsNull()) plane->Load(file);
    return plane;
}

}  // namespace

std::string CCGViewScene::CgFile(int i) { return "./res/bg/" + GetCgNameAt(i) + ".bmp"; }

int CCGViewScene::CurrentGroup() const {
    const int g = gameVars ? gameVars->GetFlag(flag::kCgGroup) : 0;
    // Any value outside the table falls back to group 0, so callers can index the group table with
    // the result.
    return g >= 0 && g < kCgGroupCount ? g : 0;
}

int CCGViewScene::NextSeenCg(int i) const {
    const int g = CurrentGroup();
    const int start = GetCgGroupStart(g);
    const int end = GetCgGroupStart(g + 1);
    // An index outside the group restarts at its first CG, so callers may pass m_cg + 1 without
    // checking for the end.
    if (i < start || i >= end) i = start;
    // One pass per CG of the group tests each once. With a group of 10..12 where only 11 is seen,
    // a call with 12 tests 12, 10, then returns 11.
    for (int n = start; n < end; ++n) {
        if (gameVars && gameVars->GetFlag(flag::CgSeen(i)) != 0) return i;
        if (++i == end) i = start;
    }
    return start;
}

void CCGViewScene::Show(int i) {
    m_cg = i;
    // Flipping the index first turns the picture on screen into the old one, so the load below
    // overwrites the plane that is no longer needed.
    m_current ^= 1;
    m_planes[m_current ^ 1] = LoadPicture(CgFile(m_cg));
    m_fade.current = m_fade.start;
    m_fade.subStep = 0;
}

void CCGViewScene::StepGroup(int d) {
    int g = CurrentGroup();
    for (int n = 1; n <= kCgGroupCount; ++n) {
        // The second modulo keeps the result positive when stepping back: from group 0 with d =
        // -1, -1 % 80 is -1, and adding 80 gives group 79. The last step, n = 80, comes back to g
        // itself.
        const int candidate = ((g + d * n) % kCgGroupCount + kCgGroupCount) % kCgGroupCount;
        if (gameVars && CountSeenInGroup(*gameVars, candidate).seen > 0) {
            g = candidate;
            break;
        }
    }
    // Has to precede the search below, because NextSeenCg looks up the group through this flag.
    if (gameVars) gameVars->SetFlag(flag::kCgGroup, g);
    Show(NextSeenCg(GetCgGroupStart(g)));
}

void CCGViewScene::OnInit() {
    TakeCreationMessage();
    m_helpText = kFirstHelp;
    OpenMenuScreen(partGroup, m_row, 8, m_helpText);
    m_hidden = false;
    m_fade.Set(0, kFadeFull, kFadeStep);
    // Starting at the full level makes OnDraw skip the old plane, which holds no picture yet.
    m_fade.current = kFadeFull;
    m_current = 0;
    m_cg = NextSeenCg(GetCgGroupStart(CurrentGroup()));
    // The first picture shows at once, without a fade.
    m_planes[1] = LoadPicture(CgFile(m_cg));
}

void CCGViewScene::OnMove(CPlane* target) {
    m_fade.Inc();
    CMouse* mouse = scene_parts::Mouse(*this);
    // While hidden, the frame ends here, so the click that brings the interface back neither
    // changes the picture nor reaches a side button. The fade above still runs.
    if (m_hidden) {
        CKeyBase* keys = scene_parts::Keys(*this);
        const bool left = mouse && mouse->IsPushLButton();
        const bool right = mouse && mouse->IsPushRButton();
        const bool escape = keys && keys->IsKeyPush(vkey::kEscape);
        if (left || right || escape) {
            m_hidden = false;
            scene_parts::PlaySound(partGroup, SoundEffect::kCancel);
            if (mouse) mouse->SetGuardTime(guard::kAfterClick);
        }
        return;
    }
    scene_parts::UpdateParts(partGroup, target);
    if (m_helpText != kFirstHelp) m_helpText = 0;
    // The click steps first; a side button chosen by the same push acts after.
    if (mouse && mouse->IsPushLButton()) Show(NextSeenCg(m_cg + 1));
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    switch (input.chosen) {
        case 0: m_hidden = true; break;
        case 1: StepGroup(1); break;
        case 2: StepGroup(-1); break;
        case 3: AnswerAndReturn(*this, {kSceneNo, scene::kCgGallery}); break;
        case 4: AnswerAndReturn(*this, {kSceneNo, scene::kTitle}); break;
        default: break;
    }
    if (input.cancel) AnswerAndReturn(*this, {kSceneNo, scene::kCgGallery});
}

void CCGViewScene::OnDraw(CPlane* target) {
    const int level = m_fade.current;
    // The old picture goes down first and the new one is blended over it; at the full level the
    // new one alone is enough.
    if (level < kFadeFull) {
        BltMode0(target, m_planes[m_current], 0, 0);
        BltMode13(target, m_planes[m_current ^ 1], 0, 0, level);
    } else {
        BltMode0(target, m_planes[m_current ^ 1], 0, 0);
    }
    if (!m_hidden) DrawMenuOverlay(partGroup, target);
}
