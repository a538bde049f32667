/*
 * Puts a film scene in its starting state: the tables are built here instead of during the first
 * zoom draw, and m_firstZoomFrame marks the new trail plane as still without a picture.
 */
#include "game/scenes/film_zoom_scene.h"

#include "game/scenes/film_tables.h"
#include "game/transitions/game_screen.h"
#include "graphics/surface.h"

void CFilmZoomScene::OnInit() {
    TakeCreationMessage();
    GetFilmTables();
    m_zoom = CPlane();
    if (!m_zoom.IsNull()) m_zoom->Resize(game_screen::kWidth, game_screen::kHeight);
    m_trail = CPlane();
    if (!m_trail.IsNull()) m_trail->Resize(game_screen::kWidth, game_screen::kHeight);
    m_state = 0;
    m_frame = 0;
    m_firstZoomFrame = true;
}
