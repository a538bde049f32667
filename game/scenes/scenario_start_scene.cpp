/*
 * Runs the new-game choice around a single fade counter, m_fade, and the pending m_choice. While
 * m_choice is 0 the counter rises, and input is taken only when it is full. A choice turns it
 * round, and when it is back at 0 the game is reset and the answer sent. OnDraw reads the same two
 * values to pick the kind of fade.
 */
#include "game/scenes/scenario_start_scene.h"

#include "frame/mouse.h"
#include "game/scenes/centred_choices.h"
#include "game/scenes/new_game_start.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "graphics/surface.h"

namespace {

constexpr int kFirstHelp = 92;
constexpr int kBackHelp = 93;
constexpr int kBackButton = 5;
constexpr int kBackground = 226;
// The start menu's background, which the screen fades in over and back to.
constexpr int kStartMenuBackground = 46;
constexpr CentredChoice kChoices[2] = {{280, 79}, {284, 151}};
constexpr int kRowPictures[CButtonGroup::kCount] = {268, 272, 276, 12, 8, 4};

}  // namespace

void CScenarioStartScene::OnInit() {
    TakeCreationMessage();
    m_helpText = kFirstHelp;
    OpenChoiceScreen(partGroup, m_helpText, &kRowPictures);
    SetUpCentredChoices(*this, partGroup, m_choiceButtons, kChoices);
    m_fade.Set(0, 255, 9);
    m_fade.subStep = 0;
    m_fade.current = 0;
    m_choice = 0;
}

void CScenarioStartScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    for (CButtonList& button : m_choiceButtons) button.Update(target);

    if (m_choice != 0) {
        // The game is reset only when the screen has faded out completely; until then no input is
        // read, so the choice cannot change.
        if (m_fade.Step(false) > 0) return;
        // The reset has to come first: it empties the mode stack and the variables, which would
        // otherwise hit the story just started.
        ResetForNewGame(*this, partGroup);
        if (m_choice == 2) StartNewStory(partGroup);
        AnswerAndReturn(*this, {kSceneNo, m_choice == 1 ? scene::kCinema : scene::kMain});
        return;
    }
    // The value from before the step is tested, so the frame in which the fade reaches 255 still
    // ignores input and the next one accepts it.
    const int before = m_fade.current;
    m_fade.Step(true);
    if (before != 255) return;

    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    // The first help text stays until the pointer has been over the back button. That sets 93, and
    // once the pointer leaves, the text becomes 0 and 92 does not return.
    if (m_helpText != kFirstHelp) m_helpText = 0;
    if (row && row->GetButton(kBackButton).GetFrame().IsInside()) {
        m_helpText = kBackHelp;
        if (row->GetButton(kBackButton).GetFrame().IsEntered())
            scene_parts::PlaySound(partGroup, SoundEffect::kButtonHover);
    }
    scene_parts::SetHelp(partGroup, m_helpText);

    // A choice ends the frame here, so a back click or cancel in the same frame has no effect; the
    // fade-out begins with the next OnMove.
    if ((m_choice = StepCentredChoices(partGroup, m_choiceButtons)) != 0) return;
    // The back button counts whatever its state.
    const bool backButton = row && row->GetButton(kBackButton).GetGui().IsClicked();
    if (!backButton && !scene_parts::IsCancel(*this)) return;
    scene_parts::PlaySound(partGroup, backButton ? SoundEffect::kButtonPress : SoundEffect::kCancel);
    if (CMouse* mouse = scene_parts::Mouse(*this)) mouse->SetGuardTime(guard::kAfterClick);
    // Going back skips the fade and leaves the game variables and the engine untouched.
    AnswerAndReturn(*this, {kSceneNo, scene::kGameStart});
}

void CScenarioStartScene::OnDraw(CPlane* target) {
    BltMode0(target, scene_parts::Picture(scene_parts::SystemBackgrounds(partGroup), kBackground), 0, 0);
    for (CButtonList& button : m_choiceButtons) button.Draw(target);
    if (m_fade.current != 255 && target && !target->IsNull()) {
        // For the story the counter is the brightness itself, down to black at 0. Otherwise the
        // start menu's background covers the screen by the rest: a counter of 55 lays it over at
        // 200.
        if (m_choice == 2)
            (*target)->FadeEffect(std::uint32_t(m_fade.current), nullptr);
        else
            BltMode13(target, scene_parts::Picture(scene_parts::SystemBackgrounds(partGroup), kStartMenuBackground), 0,
                      0, 255 - m_fade.current);
    }
    // Drawn after the fade, so the parts and the help text are not dimmed or covered by it.
    scene_parts::DrawParts(partGroup, target);
    scene_parts::DrawHelp(partGroup, target);
}
