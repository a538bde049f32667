/*
 * Plays the opening as a small state machine: OnMove decides the phase and starts changes, OnDraw
 * paints the matching one. The slide show follows the clock through the marks in m_timings, the
 * logo animation follows m_logoFrame, which OnDraw advances and OnMove waits for, and the prompt
 * phase follows m_clickPulse. The same two planes serve all phases, first as a pair of slides and
 * then as overlay and background. Leaving lies over any phase: once m_leaving is set, OnMove only
 * runs the fade and then answers with the title scene.
 */
#include "game/scenes/opening_demo_scene.h"

#include <algorithm>
#include <cstdio>

#include "frame/mouse.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "graphics/surface.h"

namespace {

constexpr const char* kSlideFolder = "./interface/opening/オープニング用仮素材BG/";
constexpr const char* kProductLogo = "./interface/opening/morvel_rogo.bmp";
constexpr const char* kFinalBackground = "./interface/opening/open_back.bmp";
constexpr const char* kPrompt = "./interface/opening/click.bmp";
constexpr int kLogoX = 130;
constexpr int kLogoY = 25;
constexpr int kPromptX = 208;
constexpr int kPromptY = 358;

// Fifteen stems, shown in three rounds "01", "02", "03"; the last is a
// character's own.
std::string SlideStem(int i) {
    static const char* const kStems[14] = {"kaiwa_s", "kaiwa_y", "kaiwa_m", "kaiwa_f", "ibnt_s",  "ibnt_y", "ibnt_m",
                                           "ibnt_f",  "imeji_s", "imeji_y", "imeji_m", "imeji_f", "otki1_", "otko2_"};
    // Index 14 has no entry in the table; its stem is built from the first heroine label key.
    return i < 14 ? kStems[i] : std::string(HeroineLabelKeys[0]) + "_";
}

}  // namespace

// Fifteen pictures make a round: k = 17 gives round 17 / 15 + 1 = 2 and stem 17 % 15 = 2, so the
// file is "kaiwa_m02.bmp".
std::string COpeningDemoScene::SlidePicture(int k) {
    char round[16];
    std::snprintf(round, sizeof round, "%02d", k / 15 + 1);
    return std::string(kSlideFolder) + SlideStem(k % 15) + round + ".bmp";
}

std::string COpeningDemoScene::LogoAnimationPicture(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "./interface/opening/renzoku_anime/rogo%02d.bmp", n);
    return name;
}

// The clock value is widened before the multiplication, so times 30 cannot overflow 32 bits. 2000
// on the clock gives tick 60.
std::int64_t COpeningDemoScene::Now() { return std::int64_t{m_clock.Get()} * 30 / 1000; }

// With the built-in timing the mark is 36 * 40 = 1440, so tick 1515 gives 255 - 75 * 255 / 150 =
// 128. The divisor is never 0, because the parser refuses a whitening mark at or after
// kSlideShowEnd.
int COpeningDemoScene::Whitening(std::int64_t now) const {
    const std::int64_t mark = m_timings.marks[std::size_t(m_timings.whiteFrom)];
    if (now < mark) return 0;
    if (now >= kSlideShowEnd) return 255;
    const std::int64_t v = 255 - (kSlideShowEnd - now) * 255 / (kSlideShowEnd - mark);
    return int(std::clamp<std::int64_t>(v, 0, 255));
}

void COpeningDemoScene::LoadInto(int plane, const std::string& file) {
    // The plane is replaced before loading, so the new picture does not go into the plane that
    // held the old one.
    m_planes[plane] = CPlane();
    if (!m_planes[plane].IsNull()) m_planes[plane]->Load(file);
}

void COpeningDemoScene::OnInit() {
    TakeCreationMessage();
    m_timings = LoadOpeningTimings(kTimingFile);
    m_slide = -1;
    scene_parts::PlayMusicOnce(partGroup, 0);
    // Reset after the timing file is read and the music started, so the time those take does not
    // count against the marks.
    m_clock.Reset();
    m_current = 0;
    // The first flip in OnMove makes plane 1 the base, so picture 0 has to be there already.
    // OnMove then loads it into plane 0 too, and the first cross-fade runs from the picture to
    // itself.
    LoadInto(1, SlidePicture(0));
    m_logoFrame = -1;
    m_logoPhase = false;
    m_leaving = false;
}

void COpeningDemoScene::StartLeaving() {
    m_leaving = true;
    m_fadeOut.Set(0, 255, 10);
}

void COpeningDemoScene::OnMove(CPlane*) {
    const std::int64_t now = Now();
    // From here on no input is read and no slide changes; the answer is given once, when the fade
    // counter has reached its end.
    if (m_leaving) {
        m_fadeOut.Inc();
        if (m_fadeOut.IsEnd()) AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
        return;
    }
    CMouse* mouse = scene_parts::Mouse(*this);
    if (m_logoPhase) {
        m_clickPulse.Inc();
        if (m_clickPulse.IsEnd()) {
            // Swapping the two ends sends the counter back the way it came, so the prompt fades in
            // and out without a jump.
            const std::int32_t start = m_clickPulse.start;
            m_clickPulse.start = m_clickPulse.end;
            m_clickPulse.end = start;
            m_clickPulse.current = m_clickPulse.start;
        }
        if (mouse && mouse->IsPushLButton()) {
            mouse->SetGuardTime(guard::kAfterClick);
            scene_parts::StopMusic(partGroup);
            scene_parts::PlaySound(partGroup, SoundEffect::kOpeningClick);
            StartLeaving();
        }
        return;
    }
    if (now > kSlideShowEnd) {
        // No input while the logo animates on white.
        if (m_logoFrame < kLogoFrames) return;
        // From now on this flag selects the branch in both OnMove and OnDraw, and the two slide
        // planes take their second roles.
        m_logoPhase = true;
        LoadInto(kOverlayPlane, kProductLogo);
        LoadInto(kBackgroundPlane, kFinalBackground);
        // The logo becomes part of the background.
        BltMode0(&m_planes[kBackgroundPlane], m_planes[kOverlayPlane], kLogoX, kLogoY);
        // Must follow the blit above: the overlay plane held the logo until then and is now reused
        // for the prompt.
        LoadInto(kOverlayPlane, kPrompt);
        // The range is wider than the 0..255 that OnDraw clamps to, so the prompt stays invisible
        // below 0 and fully opaque above 255 for a while in each swing.
        m_clickPulse.Set(-255, 420, 30);
        return;
    }
    if (mouse && gameVars && !gameVars->IsSystemDataUnwritten() && mouse->IsPushLButton()) {
        mouse->SetGuardTime(guard::kAfterClick);
        scene_parts::StopMusic(partGroup);
        StartLeaving();
        return;
    }
    // One picture per frame at most: a late frame catches up in the next ones.
    if (m_timings.marks[std::size_t(m_slide + 1)] <= now) {
        // The newer picture becomes the base and the next one is loaded into the other plane. The
        // mark index stays in range, since entry 45 is kNeverMark and m_slide therefore stops at
        // 44.
        m_current ^= 1;
        ++m_slide;
        LoadInto(1 - m_current, SlidePicture(m_slide));
    }
}

void COpeningDemoScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    const std::int64_t now = Now();
    if (m_logoPhase) {
        BltMode0(target, m_planes[kBackgroundPlane], 0, 0);
        BltMode14(target, m_planes[kOverlayPlane], kPromptX, kPromptY, std::clamp(m_clickPulse.current, 0, 255));
    } else if (now > kSlideShowEnd) {
        const int k = m_logoFrame;
        // Picture 1 loads at k = -1, picture 2 at k = 2 and picture 28 at k = 80. The counter then
        // stays at 81, where 81 % 3 is 0, so nothing more is loaded.
        if (k == -1 || k % 3 == 2) LoadInto(kOverlayPlane, LogoAnimationPicture((k + 1) / 3 + 1));
        m_logoFrame = std::min(k + 1, kLogoFrames);
        (*target)->SetFillColor(0xFFFFFF);
        (*target)->Clear(nullptr);
        (*target)->SetFillColor(0);
        BltMode0(target, m_planes[kOverlayPlane], kLogoX, kLogoY);
    } else if (m_slide >= 0) {
        const std::int64_t a = m_timings.marks[std::size_t(m_slide)];
        const std::int64_t b = m_timings.marks[std::size_t(m_slide + 1)];
        // Durations are two ticks at least, so half is never 0.
        const std::int64_t half = std::max<std::int64_t>(1, (b - a) / 2);
        // The new picture is opaque after half its interval: with 36 ticks half is 18, so 9 ticks
        // in the level is 127, and from tick 19 on only the new picture is drawn.
        const std::int64_t level = std::max<std::int64_t>(0, now - a) * 255 / half;
        if (level > 255) {
            BltMode0(target, m_planes[1 - m_current], 0, 0);
        } else {
            BltMode0(target, m_planes[m_current], 0, 0);
            BltMode13(target, m_planes[1 - m_current], 0, 0, int(level));
        }
        const int v = Whitening(now);
        // The multiplication puts the same amount into all three colour bytes: 128 becomes
        // 0x808080.
        if (v > 0) (*target)->AddColorEffect(std::uint32_t(v) * 0x010101u, nullptr);
    }
    // The counter rises while the brightness falls: 0 leaves the picture as it is, 255 makes it
    // black.
    if (m_leaving) (*target)->FadeEffect(std::uint32_t(255 - m_fadeOut.current), nullptr);
}
