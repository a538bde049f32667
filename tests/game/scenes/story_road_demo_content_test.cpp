// The story road on the demo content that morvel-demo writes: every
// scenario the choice screens, the film end, the tech scenario and the event
// select start is there, and the choice buttons name pictures that exist.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game/menus/adv_menu_mode.h"
#include "game/menus/data_dialog.h"
#include "game/menus/yes_no_box.h"
#include "game/scenes/confirm_scene.h"
#include "game/scenes/event_select_scene.h"
#include "game/scenes/new_game_start.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/engine/demo_content_support.h"

namespace {

// Entry n of a list file: the n-th line that is neither empty nor a "//"
// comment, without its tab note.
std::string Entry(const std::string& list, int n) {
    std::istringstream lines(list);
    std::string line;
    int at = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (at++ == n) return line.substr(0, line.find('\t'));
    }
    return {};
}

TEST(StoryRoadDemoContent, ScenariosAndChoiceButtonsAreThere) {
    if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
    ScratchFolder folder;
    std::string why;
    ASSERT_TRUE(CopyDemoContent(folder.host(), folder.host(), &why)) << why;

    std::vector<std::string> scenarios = {kFirstScenario, "scenario/out_cinema.html", "scenario/tech_gian.html"};
    for (int h = 0; h < 4; ++h) scenarios.push_back(CEventSelectScene::EventScenario(h));
    for (const std::string& name : scenarios) {
        const std::string text = folder.Get(name);
        EXPECT_NE(text.find("<HR>"), std::string::npos) << name;
    }
    const std::string buttons = folder.Get("cfg/button_list.txt");
    for (int base : {280, 284, 384}) {
        for (int look = 0; look < 3; ++look) {
            std::string file = Entry(buttons, base + look);
            for (char& c : file)
                if (c == '\\') c = '/';
            EXPECT_EQ(folder.Get(file).substr(0, 2), "BM") << base + look << " " << file;
        }
    }
}

// Every yes/no question the demo asks (quitting the game from the title,
// quitting the story, overwriting a save) is a picture of its own in the
// system picture list, not the stand-in every unset entry shows.
TEST(StoryRoadDemoContent, EveryQuestionIsAPictureOfItsOwn) {
    if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
    ScratchFolder folder;
    std::string why;
    ASSERT_TRUE(CopyDemoContent(folder.host(), folder.host(), &why)) << why;

    const std::string pictures = folder.Get("cfg/systembg_list.txt");
    const std::string standIn = "interface\\placeholder.bmp";
    std::set<std::string> files;
    for (int n : {CConfirmScene::kFramePicture, CConfirmScene::kQuestionPicture, CYesNoBox::kFramePicture,
                  CAdvMode5::kQuitQuestion, CDataDialog::kQuestionPicture}) {
        std::string file = Entry(pictures, n);
        EXPECT_NE(file, standIn) << n;
        for (char& c : file)
            if (c == '\\') c = '/';
        EXPECT_EQ(folder.Get(file).substr(0, 2), "BM") << n << " " << file;
        files.insert(file);
    }
    EXPECT_EQ(files.size(), 4u) << "one frame and three questions";
}

}  // namespace
