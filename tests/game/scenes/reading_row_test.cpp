// The picture-area button of the window row shows the setting in effect on
// every screen that sets the row for reading, as the reading modes do: 72
// while the story picture fills the screen (flag 115 set), 68 while it keeps
// to its band.

#include <gtest/gtest.h>

#include "game/scenes/cinema_scene.h"
#include "game/scenes/film_end_scene.h"
#include "game/scenes/main_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;

template <class Scene>
int PictureAreaPicture(int flag115) {
    int picture = -1;
    RunOnAppThread([&](BodyFrame& frame) {
        Rig rig(frame);
        rig.engine->GetModeControl()->DropAll();
        rig.folder.Put("scenario/in_cinema.html", "<html><body>in<HR>the cinema<HR></body></html>");
        rig.folder.Put("scenario/out_cinema.html", "<html><body>out<HR>of the cinema<HR></body></html>");
        rig.Vars().SetFlag(115, flag115);
        rig.row->SetParamAt(4, -1);
        ASSERT_NE(rig.harness.Start<Scene>(Scene::kSceneNo), nullptr);
        picture = rig.row->GetParamAt(4);
    });
    return picture;
}

TEST(ReadingRow, ThePictureAreaButtonShowsTheSettingOnEveryScreen) {
    for (auto [flag115, picture] : {std::pair{0, 68}, std::pair{1, 72}}) {
        EXPECT_EQ(PictureAreaPicture<CMainScene>(flag115), picture) << "main scene, flag 115 = " << flag115;
        EXPECT_EQ(PictureAreaPicture<CCinemaScene>(flag115), picture) << "cinema, flag 115 = " << flag115;
        EXPECT_EQ(PictureAreaPicture<CFilmEndScene>(flag115), picture) << "film end, flag 115 = " << flag115;
    }
}

}  // namespace
