#pragma once
// Scene 4: the opening. A timed slide show of 45 pictures cross-fading to
// the music, brightening to white; an animated logo on white; then the
// product logo over a background with a pulsing "click" prompt. A click there
// (or, once the system data has been saved, a click during the slide show)
// fades to black and the title follows.
//
// The slide show runs on the scene's clock, not on frames: a late frame
// catches up one picture per frame. The logo animation counts drawn frames.

#include <cstdint>

#include "frame/counter_step.h"
#include "frame/timer.h"
#include "game/scenes/opening_timings.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class COpeningDemoScene : public CScene {
public:
    static constexpr int kSceneNo = 4;
    static constexpr const char* kTimingFile = "./cfg/opening_define.txt";
    // Drawn frames of the logo animation: 28 pictures, three frames each.
    static constexpr int kLogoFrames = 81;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Picture k of the slide show, as a file name.
    static std::string SlidePicture(int k);
    static std::string LogoAnimationPicture(int n);

    // Ticks (thirtieths of a second) since OnInit, counted in 64 bits.
    std::int64_t Now();
    // The whitening added at a tick: 0 before its mark, rising linearly to
    // 255 at the end of the slide show.
    int Whitening(std::int64_t now) const;

    const OpeningTimings& GetTimings() const { return m_timings; }
    int GetSlide() const { return m_slide; }
    int GetLogoFrame() const { return m_logoFrame; }
    bool IsLogoPhase() const { return m_logoPhase; }
    bool IsLeaving() const { return m_leaving; }
    int GetPulse() const { return m_clickPulse.current; }
    int GetFadeOut() const { return m_fadeOut.current; }
    CTimer& GetClock() { return m_clock; }

private:
    void LoadInto(int plane, const std::string& file);
    void StartLeaving();

    OpeningTimings m_timings;
    int m_slide = -1;
    CSaturationCounter m_clickPulse;
    int m_current = 0;
    int m_logoFrame = -1;
    bool m_logoPhase = false;
    bool m_leaving = false;
    CSaturationCounter m_fadeOut;
    CTimer m_clock;
    // The slide show takes turns between the two; from the logo phase on,
    // the logo and then the prompt lie over the background.
    enum Plane { kOverlayPlane = 0, kBackgroundPlane = 1 };
    CPlane m_planes[2];
};
