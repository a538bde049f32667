/*
 * Drives the scene test menu with scripted key presses and checks the scene number it leaves in
 * the mailbox, the scene the routing then picks, and its text and drawing. A selection takes two
 * frames: the press writes the answer in one, and the return is carried out in the next. Because a
 * key counts when it goes down and not while it is held, the tests run a frame with the key up
 * before a press that should select. The drawing test calls OnDraw on a recording surface and
 * reads the calls back instead of pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/scene_table.h"
#include "game/scenes/scene_test_menu_scene.h"
#include "game/shell/game_data.h"
#include "tests/game/scenes/scene_harness.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// The expected mailbox bytes: two little-endian 32-bit values, 35 (the number the tests start the
// menu under) and the chosen scene. Answer(23) is 35, 0, 0, 0, 23, 0, 0, 0. The scene number is
// cut to one byte, so this holds for 0 to 255 only.
std::vector<std::uint8_t> Answer(int sceneNo) { return {35, 0, 0, 0, static_cast<std::uint8_t>(sceneNo), 0, 0, 0}; }

class SceneTestMenu : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameScenes(); }
};

// Starts the menu anew for every row, since the selection before it ended the scene, and follows
// one key from press to routing.
TEST_F(SceneTestMenu, EveryKeyAnswersItsScene) {
    // Written out apart from the scene's tables: keyboard code -> scene.
    const struct {
        int key;
        int scene;
    } rows[] = {{0x4F, 2},  {0x50, 3},  {0x51, 4},  {0x4B, 5},  {0x4C, 6},  {0x4D, 7},  {0x47, 9},  {0x48, 11},
                {0x49, 23}, {0x1E, 24}, {0x30, 25}, {0x2E, 26}, {0x20, 27}, {0x12, 29}, {0x21, 8},  {0x22, 13},
                {0x23, 14}, {0x17, 15}, {0x24, 16}, {0x25, 17}, {0x26, 18}, {0x32, 19}, {0x31, 20}, {0x18, 21},
                {0x19, 22}, {0x10, 30}, {0x13, 31}, {0x1F, 32}, {0x14, 33}, {0x16, 34}};
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.key);
            ASSERT_NE(game.Start<CSceneTestMenuScene>(35), nullptr);
            // One frame with the key still up: the menu must stay open, and the press that follows
            // is then a change from up to down.
            game.Frame();
            EXPECT_FALSE(game.control->IsEnd());
            platform::script::PressKey(row.key, true);
            game.Frame();
            EXPECT_EQ(game.Mailbox(), Answer(row.scene));
            // Released before the next row, so that no key of an earlier row is still down when
            // the next menu starts.
            platform::script::PressKey(row.key, false);
            game.Frame();  // the return is carried out
            EXPECT_TRUE(game.control->IsEnd());
            EXPECT_EQ(game.Routed(), row.scene);
        }
    });
}

// Keys without a row must leave the mailbox untouched; then two keys with rows go down together to
// show which one is taken.
TEST_F(SceneTestMenu, LowerRowWinsAndMainDigitsDoNothing) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        ASSERT_NE(game.Start<CSceneTestMenuScene>(35), nullptr);
        // Taken after the start and compared whole, so the test needs no assumption about what the
        // mailbox holds before a selection.
        const std::vector<std::uint8_t> before = game.Mailbox();
        // The digits 1 to 9 of the main keyboard and a key of no row.
        for (int key : {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x01, 0x39})
            platform::script::PressKey(key, true);
        game.Frame();
        EXPECT_EQ(game.Mailbox(), before);
        // A second frame, because a return asked for in the first would be carried out only here.
        game.Frame();
        EXPECT_FALSE(game.control->IsEnd());
        // Clears the keys pressed above before the two letters go down.
        platform::script::ResetDevices();

        platform::script::PressKey(0x16, true);  // U, row 29
        // Rows count from 0 in the table of the first test: 0x19 is row 24 with scene 22, and 0x16
        // is row 29 with scene 34. U is pressed first, yet 22 is expected, so the row decides and
        // not the order of the presses.
        platform::script::PressKey(0x19, true);  // P, row 24
        game.Frame();
        EXPECT_EQ(game.Mailbox(), Answer(22)) << "the music room opens directly";
        platform::script::ResetDevices();
        game.Frame();
        EXPECT_TRUE(game.control->IsEnd());
    });
}

// A key that was down before the menu opened must not select, or a key held from the scene before
// would choose a row at once.
TEST_F(SceneTestMenu, AKeyAlreadyHeldSelectsNothing) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        platform::script::PressKey(0x4F, true);
        // Two polls with the key down before the scene exists, so its first frame sees a held key
        // and not a fresh press.
        game.Poll();
        game.Poll();
        ASSERT_NE(game.Start<CSceneTestMenuScene>(35), nullptr);
        const std::vector<std::uint8_t> before = game.Mailbox();
        for (int i = 0; i < 3; ++i) game.Frame();
        EXPECT_EQ(game.Mailbox(), before);
        EXPECT_FALSE(game.control->IsEnd());
        // After a frame with the key up, the same key counts as a new press and selects scene 2.
        platform::script::PressKey(0x4F, false);
        game.Frame();
        platform::script::PressKey(0x4F, true);
        game.Frame();
        EXPECT_EQ(game.Mailbox(), Answer(2));
    });
}

TEST_F(SceneTestMenu, MenuTextListsEveryRowUnderItsKey) {
    const std::string text = CSceneTestMenuScene::MenuText();
    const std::string heading = "テストするシーンを選んでください\n\n";
    ASSERT_EQ(text.substr(0, heading.size()), heading);
    // Two line ends close the heading and its blank line, and each of the 30 rows adds one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 30);
    EXPECT_NE(text.find("\n1...タイトルロゴ\n"), std::string::npos);
    EXPECT_NE(text.find("\nP...音楽鑑賞\n"), std::string::npos);
    EXPECT_NE(text.find("\nG...しおり\nH...CG鑑賞\nI...回想選択"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - std::string("U...映画から脱けだすとこ\n").size()),
              "U...映画から脱けだすとこ\n");
    EXPECT_EQ(text.find("ダミー"), std::string::npos) << "the end row is not listed";
    // The table's last entry is the end row with kQuitScene; it is in the table but must not show
    // up in the text.
    EXPECT_EQ(SceneNameTable.back().sceneNo, kQuitScene);
}

// The order matters: a clear after the text would wipe it out.
TEST_F(SceneTestMenu, DrawClearsThenPutsTheTextAtTenTen) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CSceneTestMenuScene>(35);
        ASSERT_NE(scene, nullptr);
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        scene->OnDraw(&target);
        // An assertion and not an expectation, since the lines below index both calls.
        ASSERT_EQ(surface->calls.size(), 2u);
        EXPECT_EQ(surface->calls[0].kind, 'e');
        EXPECT_EQ(surface->calls[0].op, 0u) << "a clear";
        EXPECT_EQ(surface->calls[1].kind, 'b');
        EXPECT_TRUE(surface->calls[1].op == 10 || surface->calls[1].op == 1);
        EXPECT_EQ(surface->calls[1].rect.left, 10);
        EXPECT_EQ(surface->calls[1].rect.top, 10);
        const CSurfaceInfo* text = surface->calls[1].source;
        ASSERT_NE(text, nullptr);
        // The check above admits either operation; this one ties it to the text surface: 10 for a
        // type of 10 or more, otherwise 1.
        EXPECT_EQ(surface->calls[1].op, text->type >= 10 ? 10u : 1u);
        EXPECT_GT(text->width, 100) << "the menu text was rendered";
        EXPECT_GT(text->height, 300);
    });
}

}  // namespace
