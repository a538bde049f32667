/*
 * Retraces the zoom into the film backwards, then dissolves the screen picture away from the hall.
 * State 0 lasts one move; state 1 holds the close view and then widens it by reading the film
 * tables from a high index down to 0; state 2 lowers the screen picture's level. The first draw of
 * state 1 fills the trail and sets m_frame to 1. In state 3 OnMove answers and returns early,
 * which keeps m_state within the three lengths.
 */
#include "game/scenes/film_escape_scene.h"

#include "game/scenes/film_tables.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/transitions/game_screen.h"
#include "graphics/surface.h"

namespace {

constexpr int kStateLength[3] = {1, 220, 255};
// Index of the last rectangle in the film tables, the film frame itself.
constexpr int kCloseView = 180;
constexpr int kStillFrames = 40;
constexpr int kWhiteUntil = 120;
constexpr Size kFullScreen{game_screen::kWidth, game_screen::kHeight};

}  // namespace

void CFilmEscapeScene::OnMove(CPlane*) {
    m_frame += 2;
    if (m_state == 0) scene_parts::PreloadSound(partGroup, SoundEffect::kProjector);
    if (m_state == 3) {
        AnswerAndReturn(*this, {kSceneNo, scene::kFilmEnd});
        return;
    }
    if (m_frame > kStateLength[m_state]) {
        ++m_state;
        m_frame = 0;
    }
}

void CFilmEscapeScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    CPlaneLoaderEx* pictures = scene_parts::SystemBackgrounds(partGroup);
    const FilmTables& t = GetFilmTables();
    switch (m_state) {
        case 1: {
            BltMode0(&m_zoom, scene_parts::Picture(pictures, kScreen), 0, 0);
            if (m_firstZoomFrame) {
                BltMode0(target, m_zoom, 0, 0, &kFullScreen, &t.rects[kCloseView]);
                BltMode0(&m_trail, *target, 0, 0);
                m_firstZoomFrame = false;
                m_frame = 1;
            } else if (m_frame < kStillFrames) {
                BltMode0(target, m_zoom, 0, 0, &kFullScreen, &t.rects[kCloseView]);
            } else {
                // The rectangle widens back along the way in; the weights are
                // those the way in gives the same rectangle.
                const std::size_t r = std::size_t(219 - m_frame);
                BltMode13(target, m_zoom, 0, 0, t.levels[r].view, &kFullScreen, &t.rects[r]);
                BltMode13(target, m_trail, 0, 0, t.levels[r].trail);
                BltMode0(&m_trail, *target, 0, 0);
            }
            if (m_frame < kWhiteUntil) {
                // The first draw has already set m_frame to 1, so the flash starts at entry 119, a
                // white of 249, and has faded to 0 at entry 1.
                const std::uint32_t w = t.white[std::size_t(kWhiteUntil - m_frame)];
                (*target)->AddColorEffect(w * 0x010101u, nullptr);
            }
            break;
        }
        case 2:
            BltMode0(target, scene_parts::Picture(pictures, kHall), 0, 0);
            // The level falls from 255 to 1 at count 254; the next move switches to state 3, which
            // draws the hall alone.
            BltMode13(target, scene_parts::Picture(pictures, kScreen), 0, 0, 255 - m_frame);
            break;
        case 3: BltMode0(target, scene_parts::Picture(pictures, kHall), 0, 0); break;
        default: (*target)->AddColorEffect(0xFFFFFF, nullptr); break;
    }
}
