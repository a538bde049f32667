/*
 * Plays heard tracks through the shared player, with a help line and a cross-fading slide show.
 * The shown track is what the buttons step and the help line names; the playing track is what
 * sounds and supplies the slides, and the two part when the player steps the selection. Each frame
 * OnMove updates the help line, notices the end of a track, advances the slides and only then
 * handles a click or cancel. Two picture slots swap roles through m_front, and OnDraw blends them
 * by the fade level.
 */
#include "game/scenes/music_room_scene.h"

#include <algorithm>
#include <cstdlib>

#include "frame/mouse.h"
#include "game/scenes/music_room_tables.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/shell/scene_screen.h"
#include "game/shell/sound_player.h"
#include "graphics/text_surface.h"

// The play button's help row 0 is not used as it stands: OnMove takes m_playState instead, whose
// values 0, 1 and 2 are also the rows for play, pause and resume.
const MusicButton CMusicRoomScene::kButtons[CButtonGroup::kCount] = {
    {kPlayPicture, ButtonState::kMomentary, 0},  // play / pause / resume
    {344, ButtonState::kLatching, 3},            // continuous play: stays down while on
    {348, ButtonState::kMomentary, 4},           // stop
    {352, ButtonState::kMomentary, 5},           // next track
    {4, ButtonState::kMomentary, 6},             // previous track
    {332, ButtonState::kMomentary, 7},           // exit
};

namespace {

constexpr int kFadeFull = 255;
constexpr int kNoButtonRow = 9;
constexpr int kOpeningRow = 8;

CPlane LoadPicture(const std::string& file) {
    CPlane plane;
    if (!plane.IsNull()) plane->Load(file);
    return plane;
}

}  // namespace

CSoundPlayer* CMusicRoomScene::Music() const { return scene_parts::Music(partGroup); }

bool CMusicRoomScene::HasTrack(int track) const {
    CSoundPlayer* music = Music();
    return music && track >= 0 && track < music->GetCount();
}

void CMusicRoomScene::SetPlayPicture(int picture) {
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) row->SetParamAt(kPlayButton, picture);
}

// Besides the layout this sets m_shownTrack and m_helpRow, so callers use it to change the
// selection too. A track of -1 gives an empty title.
void CMusicRoomScene::MakeHelpText(int track, int helpRow) {
    m_shownTrack = track;
    m_helpRow = helpRow;
    CHtmlPageView* help = scene_parts::HelpText(partGroup);
    CTextSource source = help ? help->GetPages().GetTextSource() : CTextSource();
    source.SetText(MusicHelpMarkup(track, helpRow));
    CScreenBinding* screen = ThreadScreenBinding();
    CScenarioTextRenderer layout;
    layout.SetScreen(screen);
    layout.committed = source;
    layout.Layout(true);
    int w = 0, h = 0;
    CTextSurface* page = layout.GetPage();
    // With no page or an unreadable size both become 0, which leads to the one-pixel plane below
    // and skips the copy.
    if (!page || page->GetSize(&w, &h) != 0) w = h = 0;
    auto* text = new CTextSurface(screen);
    m_textPlane.Reset(text);
    text->forceAlpha = true;
    // The layout keeps a three-pixel margin; an empty layout still gets a
    // plane of one pixel, never one of no or negative size.
    text->Resize(std::max(w - 3, 1), std::max(h - 3, 1));
    if (page && w > 0 && h > 0) text->BltMode0(page, 0, 0);
    if (help) {
        m_textX = help->GetX();
        m_textY = help->GetY();
    }
}

void CMusicRoomScene::OnInit() {
    TakeCreationMessage();
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            row->SetStateAt(i, kButtons[i].state);
            row->SetParamAt(i, kButtons[i].picture);
        }
    }
    scene_parts::SetAll(partGroup, true);
    scene_parts::SetScreenTitle(partGroup, 10);
    // The room draws its own help line where the help part would be.
    scene_parts::ShowHelp(partGroup, false);
    m_playState = kStopped;
    m_playingTrack = -1;
    // Starting from -1 and going forward, the first candidate is track 0, so this finds the lowest
    // heard track: with only 4 and 7 heard it gives 4.
    if (!gameVars || !StepMusicTrack(*gameVars, m_playingTrack, true)) {
        // No track was ever heard: nothing can be played or stepped.
        m_playingTrack = -1;
        if (CButtonGroup* row = scene_parts::ButtonRow(partGroup))
            for (int i : {0, 1, 3, 4}) row->SetStateAt(i, ButtonState::kDisabled);
    }
    MakeHelpText(m_playingTrack, kOpeningRow);
    m_continuous = false;
    m_selectionMoved = false;
    m_front = 1;
    // m_front is 1, so slot 0 is the visible one. The fade is set to full below, which makes
    // OnDraw show this picture alone and never touch the still empty slot 1.
    m_pictures[0] = LoadPicture(kMusicRoomPicture);
    m_pictureFiles[0] = kMusicRoomPicture;
    m_fade.Set(0, kFadeFull, 9);
    m_fade.current = kFadeFull;
    m_pictureTimer.Set(0, 2, -300);
    m_pictureCursor = 0;
}

void CMusicRoomScene::NextSlide() {
    m_fade.current = 0;
    m_fade.subStep = 0;
    // The picture on show becomes the opaque lower layer, and the new one is loaded into the slot
    // it frees and fades in above it. With m_front 1 slot 0 is on show; after the flip m_front is
    // 0 and slot 1 gets the new file.
    m_front ^= 1;
    const std::string file = gameVars ? PickMusicPicture(*gameVars, m_playingTrack, m_pictureCursor, std::rand())
                                      : std::string(kMusicRoomPicture);
    m_pictures[m_front ^ 1] = LoadPicture(file);
    m_pictureFiles[m_front ^ 1] = file;
}

void CMusicRoomScene::StartShownTrack() {
    m_trackStarted = false;
    if (CSoundPlayer* music = Music(); music && HasTrack(m_shownTrack)) {
        music->PlayOnce(m_shownTrack);
        // Asked straight after the start, since later a silent player could mean either a finished
        // track or one that never began.
        m_trackStarted = music->QuerySound(m_shownTrack);
    }
    // Set even if nothing started. The next OnMove then finds the track silent and, with
    // m_trackStarted false, falls back to stopped.
    m_playState = kPlaying;
    m_playingTrack = m_shownTrack;
    // From -1 the first step of PickMusicPicture begins at name 0, so a cursor left from another
    // track's group is not carried over.
    m_pictureCursor = -1;
}

void CMusicRoomScene::OnMove(CPlane* target) {
    m_fade.Inc();
    scene_parts::UpdateParts(partGroup, target);
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    CSoundPlayer* music = Music();

    bool hovered = false;
    for (int i = 0; row && i < CButtonGroup::kCount; ++i) {
        if (row->GetStateAt(i) == ButtonState::kDisabled) continue;
        if (IsHovered(*row, i)) {
            hovered = true;
            // The play button explains what a click does now (play, pause
            // or resume); the line is laid out again only when it changes.
            const int helpRow = i == kPlayButton ? m_playState : kButtons[i].helpRow;
            if (m_helpRow != helpRow) MakeHelpText(m_shownTrack, helpRow);
        }
        if (IsEntered(*row, i)) scene_parts::PlaySound(partGroup, SoundEffect::kButtonHover);
    }
    if (!hovered && m_helpRow != kNoButtonRow) MakeHelpText(m_shownTrack, kNoButtonRow);

    // The playing track came to its end. Continuous play goes on only from a
    // track that did play: one that never started (the music switched off
    // in the settings, a file that does not play) would else hand on to the
    // next track in every frame.
    if (m_playState == kPlaying && !(music && HasTrack(m_playingTrack) && music->QuerySound(m_playingTrack))) {
        if (m_continuous && m_trackStarted && gameVars) {
            // The order matters: the step moves on from the playing track, MakeHelpText makes the
            // result the shown track, and StartShownTrack plays the shown one. A selection the
            // player had stepped to is replaced. If only one track was heard, the step wraps round
            // to it and it plays again.
            StepMusicTrack(*gameVars, m_playingTrack, true);
            MakeHelpText(m_playingTrack, m_helpRow);
            StartShownTrack();
        } else {
            if (music) music->Stop();
            m_playState = kStopped;
            SetPlayPicture(kPlayPicture);
        }
    }

    if (m_playState == kPlaying) {
        m_pictureTimer.Inc();
        if (m_pictureTimer.current == 1) {
            // Back to the start value, so the next slide is a full interval away.
            m_pictureTimer.current = m_pictureTimer.start;
            m_pictureTimer.subStep = 0;
            NextSlide();
        }
    }

    CMouse* mouse = scene_parts::Mouse(*this);
    const int b = row ? row->FindPressed() : -1;
    if (b >= 0 && IsChosen(*row, b)) {
        if (mouse) mouse->SetGuardTime(guard::kAfterClick);
        switch (b) {
            case 0:
                // Pause and resume apply only while the selection has not been stepped. After a
                // step, or when stopped, the click starts the shown track from its beginning.
                if (m_playState != kStopped && !m_selectionMoved) {
                    if (m_playState == kPlaying) {
                        if (music) music->Pause();
                        m_playState = kPaused;
                        SetPlayPicture(kPlayPicture);
                    } else {
                        if (music) music->Resume();
                        m_playState = kPlaying;
                        SetPlayPicture(kPausePicture);
                    }
                } else {
                    StartShownTrack();
                    SetPlayPicture(kPausePicture);
                    m_selectionMoved = false;
                    // The interval restarts with the new track, so its first slide is not cut
                    // short by time counted for the previous one.
                    m_pictureTimer.current = m_pictureTimer.start;
                    m_pictureTimer.subStep = 0;
                    NextSlide();
                }
                // No help row is -1, so the next frame lays the line out again to match the new
                // play state.
                m_helpRow = -1;
                break;
            case 1:
                m_continuous = !m_continuous;
                // A latching button stays down after a press, so switching continuous play off has
                // to release it here.
                if (!m_continuous) row->GetButton(kContinuousButton).Deactivate();
                break;
            case 2:
                if (music) music->Stop();
                m_playState = kStopped;
                SetPlayPicture(kPlayPicture);
                break;
            case 3:
            case 4:
                // Only the shown track moves; the playing one sounds on until play is pressed.
                // Unheard tracks are passed over: from 3 with 4 unheard and 5 heard, next gives 5.
                if (gameVars) StepMusicTrack(*gameVars, m_shownTrack, b == 3);
                MakeHelpText(m_shownTrack, m_helpRow);
                m_selectionMoved = true;
                // A click on play would now start the shown track rather than pause, so the button
                // shows the play picture even while music sounds.
                SetPlayPicture(kPlayPicture);
                break;
            case 5:
                if (music) music->Stop();
                AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
                break;
            default: break;
        }
    }

    if (scene_parts::IsCancel(*this)) {
        if (mouse) mouse->SetGuardTime(guard::kAfterClick);
        // The player is shared with other scenes, so the music is stopped before leaving. Cancel
        // answers with the extras menu, while the exit button answers with the title.
        if (music) music->Stop();
        AnswerAndReturn(*this, {kSceneNo, scene::kExtraMenu});
    }
}

void CMusicRoomScene::OnDraw(CPlane* target) {
    if (m_fade.current < kFadeFull) {
        BltMode0(target, m_pictures[m_front], 0, 0);
        // The new picture is blended over the old one at the fade level. At full level the old one
        // would be hidden, so the other branch draws the new one alone.
        BltMode13(target, m_pictures[m_front ^ 1], 0, 0, m_fade.current);
    } else {
        BltMode0(target, m_pictures[m_front ^ 1], 0, 0);
    }
    scene_parts::DrawParts(partGroup, target);
    scene_parts::DrawHelp(partGroup, target);
    if (target && !target->IsNull() && !m_textPlane.IsNull() && m_textPlane->GetSurfaceInfo())
        (*target)->BltAuto(m_textPlane.get(), m_textX, m_textY);
}
