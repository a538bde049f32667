/*
 * Draws the way into the film in four states, counted by m_frame, which OnMove raises by two and
 * clears at each change of state. OnDraw shows the hall, dissolves the screen picture over it,
 * zooms by the rectangles and weights of the film tables, and ends on white. The two methods are
 * coupled: the first zoom draw sets m_frame to 1, so OnMove counts in odd numbers from there.
 */
#include "game/scenes/film_enter_scene.h"

#include "game/scenes/film_tables.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/scene_answer.h"
#include "game/transitions/game_screen.h"
#include "graphics/surface.h"

namespace {

// Frames (counted two a frame) of the start, the dissolve, the zoom and the
// end.
constexpr int kStateLength[4] = {1, 255, 220, 1};
constexpr int kFirstFilmPicture = 152;
constexpr int kFilmX = 272;
constexpr int kFilmY = 120;
constexpr int kZoomFrames = 180;
constexpr int kWhiteFrom = 100;
constexpr Size kFullScreen{game_screen::kWidth, game_screen::kHeight};

}  // namespace

void CFilmEnterScene::OnMove(CPlane*) {
    m_frame += 2;
    if (m_state == 0) scene_parts::PreloadSound(partGroup, SoundEffect::kProjector);
    // Halving and doubling makes 114 and 115 both match. Once the first zoom draw has made the
    // count odd, a plain comparison with 114 would miss and the sound would not play.
    if (m_state == 2 && m_frame / 2 * 2 == 114) scene_parts::PlaySound(partGroup, SoundEffect::kProjector);
    // The early return also holds m_state at 3; going on would raise it to 4, and the next call
    // would read past the end of kStateLength.
    if (m_state == 3) {
        ReturnWithoutAnswer(*this);
        return;
    }
    if (m_frame > kStateLength[m_state]) {
        ++m_state;
        m_frame = 0;
    }
}

void CFilmEnterScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    CPlaneLoaderEx* pictures = scene_parts::SystemBackgrounds(partGroup);
    const FilmTables& t = GetFilmTables();
    switch (m_state) {
        case 0: BltMode0(target, scene_parts::Picture(pictures, kHall), 0, 0); break;
        case 1:
            BltMode0(target, scene_parts::Picture(pictures, kHall), 0, 0);
            BltMode13(target, scene_parts::Picture(pictures, kScreen), 0, 0, m_frame);
            break;
        case 2: {
            BltMode0(&m_zoom, scene_parts::Picture(pictures, kScreen), 0, 0);
            // The trail plane holds no picture yet, so the first zoom frame is drawn unblended and
            // then copied to start the trail.
            if (m_firstZoomFrame) {
                BltMode0(&m_zoom, scene_parts::Picture(pictures, kFirstFilmPicture + t.frames[std::size_t(m_frame)]),
                         kFilmX, kFilmY);
                BltMode0(target, m_zoom, 0, 0, &kFullScreen, &t.rects[std::size_t(m_frame)]);
                BltMode0(&m_trail, *target, 0, 0);
                m_firstZoomFrame = false;
                m_frame = 1;
            } else if (m_frame < kZoomFrames) {
                const std::size_t i = std::size_t(m_frame);
                BltMode0(&m_zoom, scene_parts::Picture(pictures, kFirstFilmPicture + t.frames[i]), kFilmX, kFilmY);
                BltMode13(target, m_zoom, 0, 0, t.levels[i].view, &kFullScreen, &t.rects[i]);
                BltMode13(target, m_trail, 0, 0, t.levels[i].trail);
                // The copy is taken before the white is added below, so the whitening does not
                // build up in the trail.
                BltMode0(&m_trail, *target, 0, 0);
            }
            if (m_frame >= kWhiteFrom) {
                const std::uint32_t v = t.white[std::size_t(m_frame - kWhiteFrom)];
                (*target)->AddColorEffect(v * 0x010101u, nullptr);
            }
            break;
        }
        case 3: (*target)->AddColorEffect(0xFFFFFF, nullptr); break;
        default: break;
    }
}
