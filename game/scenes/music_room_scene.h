#pragma once
// Scene 22: the music room. It plays the tracks the story has played, once
// each, through the shared music player: play, pause and resume, continuous
// play in track order, stop, and stepping the shown track. While a track
// plays, a slide show cross-fades every ten seconds to one of the CGs that
// belong to it and that the player has seen. A help line at the help part's
// place names the shown track and explains the button under the pointer.

#include <string>

#include "frame/counter_step.h"
#include "game/shell/button_list.h"
#include "game/shell/button_names.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CSoundPlayer;

struct MusicButton {
    int picture;
    ButtonState state;
    int helpRow;
};

class CMusicRoomScene : public CScene {
public:
    static constexpr int kSceneNo = 22;
    static constexpr int kPlayPicture = 336;
    static constexpr int kPausePicture = 340;
    static const MusicButton kButtons[CButtonGroup::kCount];
    // The row's play button, and the one that keeps playing track after track.
    static constexpr int kPlayButton = 0;
    static constexpr int kContinuousButton = 1;

    enum PlayState { kStopped = 0, kPlaying = 1, kPaused = 2 };

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Lays out the help line of track and help row, at the help part's place.
    void MakeHelpText(int track, int helpRow);

    int GetPlayState() const { return m_playState; }
    int GetShownTrack() const { return m_shownTrack; }
    int GetPlayingTrack() const { return m_playingTrack; }
    bool IsContinuous() const { return m_continuous; }
    int GetHelpRow() const { return m_helpRow; }
    int GetFadeLevel() const { return m_fade.current; }
    const CPlane& GetTextPlane() const { return m_textPlane; }
    const std::string& GetShownPictureFile() const { return m_pictureFiles[m_front ^ 1]; }

private:
    // Starts track m_shownTrack from its beginning, with a new slide.
    void StartShownTrack();
    // The slide show's next picture into the back slot, cross-faded in.
    void NextSlide();
    void SetPlayPicture(int picture);
    CSoundPlayer* Music() const;
    bool HasTrack(int track) const;

    int m_shownTrack = 0;
    int m_textX = 0;
    int m_textY = 0;
    CPlane m_textPlane{smart_ptr<CSurface>()};
    CPlane m_pictures[2] = {CPlane(smart_ptr<CSurface>()), CPlane(smart_ptr<CSurface>())};
    std::string m_pictureFiles[2];
    int m_front = 1;
    int m_pictureCursor = 0;
    CSaturationCounter m_fade;
    CWrapCounter m_pictureTimer;
    int m_playState = kStopped;
    int m_playingTrack = 0;
    bool m_continuous = false;
    bool m_selectionMoved = false;
    // The player reported the last started track playing right after the start.
    bool m_trackStarted = false;
    int m_helpRow = 8;
};
