// The settings screen driven frame by frame with the mouse and keys over the
// real game main: tabs, choices, confirm and cancel, the system flags and
// the system data file, the display change, and what the settings reach
// (the mixer, the window band, the help panel).
#include "game/menus/settings_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/menus/config_pages.h"
#include "game/shell/band_part.h"
#include "game/shell/game_system.h"
#include "game/shell/system_data.h"
#include "platform/headless/audio_headless.h"
#include "platform/headless/display_headless.h"
#include "tests/game/menus/fake_engine.h"
#include "tests/game/menus/menu_game.h"

namespace {

namespace hl = platform::headless;

// Flags a settings page writes.
const int kSettingFlags[] = {1, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116};

// Builds a complete wave file in memory: a 44-byte header, then 16-bit stereo samples that all
// hold the same value. The constant level lets a test read the playback volume straight from the
// peak. 44100 * 3 frames give 529200 data bytes.
std::vector<std::uint8_t> ConstantWave(std::int16_t value, int frames) {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        // RIFF numbers are little-endian. Shifting the bytes out lowest first gives that order
        // whatever the host's own is.
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    const std::uint32_t bytes = std::uint32_t(frames) * 4;
    id("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk with its
    // header and 8 for the data chunk's header make 36, then come the samples.
    put32(36 + bytes);
    id("WAVE");
    id("fmt ");
    put32(16);
    // Format 1 is plain PCM. The fields after it must agree with each other: 2 channels of 16 bits
    // are 4 bytes a frame, so 44100 frames a second are 176400 bytes.
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    id("data");
    put32(bytes);
    for (int i = 0; i < frames * 2; ++i) put16(static_cast<std::uint16_t>(value));
    return out;
}

// The settings screen hosted by the test scene; the test reads what it did.
class SettingsRun {
public:
    // The hooks are static members of the host scene and capture this object, so only one run can
    // be hosted at a time and it must outlive every frame that calls them.
    explicit SettingsRun(MenuGame& game) : game_(game) {
        MenuHostScene::move = [this](CPlane* plane) {
            // The first true from OnMove latches closed. After that the screen is neither moved
            // nor drawn, but the object stays alive so that a test can still look into it.
            if (screen && !closed) closed = screen->OnMove(plane);
        };
        MenuHostScene::draw = [this](CPlane* plane) {
            if (screen && !closed) screen->OnDraw(plane);
        };
    }
    // Takes the hooks away before the object they captured is gone; a later frame of the same game
    // would otherwise call into a dead run.
    ~SettingsRun() {
        MenuHostScene::move = nullptr;
        MenuHostScene::draw = nullptr;
    }
    void Open() {
        // A new screen replaces any earlier one, and closed is reset before the frame because both
        // hooks do nothing while it is set.
        screen = std::make_unique<CSettingsScreen>(game_.Group(), game_.Vars());
        closed = false;
        game_.Frame();
    }
    // Tabs 0 to 3 share one numbering with the confirm and cancel buttons, which LeaveBy clicks
    // through the same ClickMenu.
    void Tab(int k) { game_.ClickMenu(k); }
    // Clicks button b of the page of tab `tab`.
    void Press(int tab, int b) {
        // The position is read from the button's own frame and clicked with the mouse, so the
        // choice takes the player's path through the screen. The callers open the tab first, and
        // on tab 3 also the view that holds the button.
        CButtonList& button = PageButtons(tab).At(b);
        int x = 0, y = 0;
        button.GetButton().GetFrame().GetPos(x, y);
        game_.ClickButton(x, y);
    }
    // The page classes are tried one by one for their own Buttons(). The last cast is to a
    // reference, so a page of some other class throws std::bad_cast here instead of giving a null
    // pointer.
    CPageButtons& PageButtons(int tab) {
        CConfigPage* page = screen->GetPage(tab);
        if (auto* p = dynamic_cast<CConfigPage4*>(page)) return p->Buttons();
        if (auto* p = dynamic_cast<CConfigPage1*>(page)) return p->Buttons();
        if (auto* p = dynamic_cast<CConfigPage2*>(page)) return p->Buttons();
        return dynamic_cast<CConfigPage3&>(*page).Buttons();
    }
    bool Held(int tab, int b) { return PageButtons(tab).At(b).GetButton().IsActive(); }
    // Lists every held button from first to last, both included. Comparing the result with a
    // one-element vector therefore proves that the button is held and that no other of its group
    // is.
    std::vector<int> HeldOf(int tab, int first, int last) {
        std::vector<int> held;
        for (int b = first; b <= last; ++b)
            if (Held(tab, b)) held.push_back(b);
        return held;
    }

    std::unique_ptr<CSettingsScreen> screen;
    bool closed = false;

private:
    MenuGame& game_;
};

// The values come in the order of kSettingFlags, so two snapshots can be compared whole.
std::vector<int> SettingValues(CGameVars& vars) {
    std::vector<int> values;
    for (int flag : kSettingFlags) values.push_back(vars.GetFlag(flag));
    return values;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override { hl::ResetDisplay(); }
    void TearDown() override { hl::ResetDisplay(); }
    ScratchFolder folder;
};

// Confirm keeps what was chosen; the tests below expect the other three to put the old values
// back.
enum class Leave { Confirm, CancelButton, RightClick, Escape };

void LeaveBy(MenuGame& game, Leave how) {
    switch (how) {
        case Leave::Confirm: game.ClickMenu(CSettingsScreen::kConfirmButton); break;
        case Leave::CancelButton: game.ClickMenu(CSettingsScreen::kCancelButton); break;
        case Leave::RightClick: game.RightClick(); break;
        case Leave::Escape: game.WaitGuard(), game.Escape(); break;
    }
}

TEST_F(SettingsScreenTest, OpeningEveryTabAndLeavingAnyWayChangesNoFlag) {
    for (Leave how : {Leave::Confirm, Leave::CancelButton, Leave::RightClick, Leave::Escape}) {
        // Hides the fixture's folder, so each way of leaving starts without the files the previous
        // one saved.
        ScratchFolder folder;
        const int way = static_cast<int>(how);
        RunMenuGame([&](MenuGame& game) {
            WireMenuParts(game, folder);
            game.Frames(2);  // the start-up's own writes are done
            // Cleared only after the start-up frames, so that a mark found at the end must come
            // from the time the screen was open.
            game.Vars().ClearChanged();
            const std::vector<int> before = SettingValues(game.Vars());
            SettingsRun run(game);
            run.Open();
            for (int k = 0; k < 4; ++k) run.Tab(k);
            EXPECT_EQ(run.screen->GetCurrent(), 3);
            EXPECT_FALSE(run.closed);
            LeaveBy(game, how);
            EXPECT_TRUE(run.closed) << way;
            EXPECT_EQ(SettingValues(game.Vars()), before) << way;
            // Equal values alone would not be enough: the changed mark is what makes the start-up
            // write the system data, so merely looking at the tabs must not set it.
            EXPECT_FALSE(game.Vars().IsChanged()) << way;
        });
    }
}

// One row of the table below. The last press makes the choice and is the button that must end up
// held; earlier presses only lead to it, as 14 opens the volume view before 22 is clicked.
struct Choice {
    const char* what;
    int tab;
    std::vector<int> presses;  // buttons clicked in order
    int flag;
    int value;
};

TEST_F(SettingsScreenTest, EachChoiceIsWrittenMarkedKeptOnConfirmAndRevertedOnCancel) {
    // The button numbers follow the values. Transparency is (b - 4) * 25, so 8 gives 100. On tab 3
    // an odd button up to 13 switches off flag 107 + b / 2, so 7 gives 110. The volumes take five
    // buttons each from 15, 20 and 25 in steps of 25, so 22 is effects at 50 and 26 is voice at
    // 25.
    const Choice choices[] = {
        {"transparency 100", 0, {8}, 102, 100},
        {"transparency 0", 0, {4}, 102, 0},
        {"transitions off", 1, {1}, 106, 0},
        {"speed special", 2, {0}, 1, 3},
        {"speed low", 2, {3}, 1, 2},
        {"ruby shown", 2, {4}, 116, 1},
        {"music off", 3, {1}, 107, 0},
        {"effects off", 3, {3}, 108, 0},
        {"voice of heroine 1 off", 3, {7}, 110, 0},
        {"voice of heroine 4 off", 3, {13}, 113, 0},
        {"music volume 0", 3, {14, 15}, 103, 0},
        {"effect volume 50", 3, {14, 22}, 104, 50},
        {"voice volume 25", 3, {14, 26}, 105, 25},
    };
    for (const Choice& choice : choices) {
        for (bool confirm : {true, false}) {
            // Each run starts from the defaults: no system data file yet.
            ScratchFolder folder;
            const std::string what = std::string(choice.what) + (confirm ? " confirmed" : " cancelled");
            RunMenuGame([&](MenuGame& game) {
                WireMenuParts(game, folder);
                game.Frames(2);
                game.Vars().ClearChanged();
                const int before = game.Vars().GetFlag(choice.flag);
                // If the default equalled the value, the checks below would pass without the click
                // doing anything. A failed assertion leaves only this lambda, so the remaining
                // choices still run.
                ASSERT_NE(before, choice.value) << what << ": the default already holds the value";
                SettingsRun run(game);
                run.Open();
                run.Tab(choice.tab);
                for (int b : choice.presses) run.Press(choice.tab, b);
                // Checked before leaving: a choice takes effect with the click, and confirming
                // only keeps it.
                EXPECT_EQ(game.Vars().GetFlag(choice.flag), choice.value) << what << ": not applied at once";
                EXPECT_TRUE(run.Held(choice.tab, choice.presses.back())) << what;
                // The start-up writes the system data on its next frame.
                game.Frame();
                FlushSystemData();
                const std::string file = folder.Get("save/morvel.sav");
                // The size is asserted first because the copy below reads at a computed offset.
                // The file holds 4096 four-byte values and flag f starts at byte 4 * f, so flag
                // 102 is at byte 408.
                ASSERT_EQ(file.size(), 16384u) << what;
                std::int32_t stored = 0;
                std::memcpy(&stored, file.data() + 4 * choice.flag, 4);
                EXPECT_EQ(stored, choice.value) << what << ": not saved with the system data";

                LeaveBy(game, confirm ? Leave::Confirm : Leave::CancelButton);
                ASSERT_TRUE(run.closed) << what;
                // Cancel has to bring back the value from before the screen opened, even though
                // the new one has already gone into the file.
                EXPECT_EQ(game.Vars().GetFlag(choice.flag), confirm ? choice.value : before) << what;
            });
        }
    }
}

TEST_F(SettingsScreenTest, VolumeViewSwitchAndCancelRestoreAllTenFlagsOfThePage) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Frames(2);
        const std::vector<int> before = SettingValues(game.Vars());
        SettingsRun run(game);
        run.Open();
        run.Tab(3);
        // These are the seven off buttons, for flags 107 to 113 in order. They are pressed before
        // the view changes, to show that switching views loses none of them.
        for (int b : {1, 3, 5, 7, 9, 11, 13}) run.Press(3, b);
        run.Press(3, 14);
        EXPECT_EQ(dynamic_cast<CConfigPage3*>(run.screen->GetPage(3))->GetView(), 1);
        // One button from each volume group: 16 is music at 25, 21 is effects at 25 and 27 is
        // voice at 50. Button 30 then returns to the switches.
        for (int b : {16, 21, 27}) run.Press(3, b);
        run.Press(3, 30);
        EXPECT_EQ(dynamic_cast<CConfigPage3*>(run.screen->GetPage(3))->GetView(), 0);
        for (int flag = 107; flag <= 113; ++flag) EXPECT_EQ(game.Vars().GetFlag(flag), 0) << flag;
        EXPECT_EQ(game.Vars().GetFlag(103), 25);
        EXPECT_EQ(game.Vars().GetFlag(104), 25);
        EXPECT_EQ(game.Vars().GetFlag(105), 50);
        LeaveBy(game, Leave::Escape);
        EXPECT_TRUE(run.closed);
        // The page's ten flags are the three volumes, 103 to 105, and the seven switches, 107 to
        // 113. Cancel must undo those changed in both views, not just the view now showing.
        EXPECT_EQ(SettingValues(game.Vars()), before);
    });
}

TEST_F(SettingsScreenTest, StoredValuesOutOfRangeHoldTheNearestButtonAndStayUntilClicked) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Frames(2);
        CGameVars& vars = game.Vars();
        // Each value is one that no button writes. 60 lies 10 from 50 and 15 from 75, so button 6
        // is held. For the on/off flags, 5, -3 and 7 all show as on.
        vars.SetFlag(102, 60);  // not a multiple of 25
        vars.SetMessageSpeed(9);
        vars.SetFlag(116, 5);
        vars.SetFlag(106, -3);
        vars.SetFlag(103, 250);
        vars.SetFlag(110, 7);
        SettingsRun run(game);
        run.Open();
        for (int k = 0; k < 4; ++k) run.Tab(k);
        EXPECT_EQ(run.HeldOf(0, 4, 8), std::vector<int>{6}) << "60 holds the button of 50";
        // The speed buttons are not in the order of their values: button 0 stands for 3, button 1
        // for 0 and button 3 for 2.
        EXPECT_EQ(run.HeldOf(2, 0, 3), std::vector<int>{1}) << "speed 9 holds speed 0";
        EXPECT_EQ(run.HeldOf(2, 4, 5), std::vector<int>{4}) << "116 = 5 is on";
        EXPECT_EQ(run.HeldOf(1, 0, 1), std::vector<int>{0}) << "106 = -3 is on";
        EXPECT_EQ(run.HeldOf(3, 6, 7), std::vector<int>{6}) << "110 = 7 is on";
        EXPECT_EQ(run.HeldOf(3, 15, 19), std::vector<int>{19}) << "250 holds 100";
        // Further frames give the pages a chance to write back the button they show; the stored
        // values must survive that, and the confirm below as well.
        game.Frames(3);
        EXPECT_EQ(vars.GetFlag(102), 60);
        EXPECT_EQ(vars.GetFlag(1), 9);
        EXPECT_EQ(vars.GetFlag(103), 250);
        LeaveBy(game, Leave::Confirm);
        EXPECT_EQ(vars.GetFlag(102), 60);
        EXPECT_EQ(vars.GetFlag(1), 9);
        EXPECT_EQ(vars.GetFlag(116), 5);
        EXPECT_EQ(vars.GetFlag(106), -3);
        EXPECT_EQ(vars.GetFlag(103), 250);
    });
}

TEST_F(SettingsScreenTest, TransparencyReachesTheWindowBand) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Frames(2);
        SettingsRun run(game);
        run.Open();
        run.Tab(0);
        run.Press(0, 7);
        // Asks the band itself and not the flag, so it proves that the setting arrived. Button 7
        // is (7 - 4) * 25 = 75, and the right click returns the band to 50.
        EXPECT_EQ(game.Group().bandPart->GetPercentage(), 75);
        LeaveBy(game, Leave::RightClick);
        EXPECT_EQ(game.Group().bandPart->GetPercentage(), 50);
    });
}

// A 640 x 480 picture of two halves, as the kept capture.
smart_ptr<CSurface> TwoHalves() {
    CPlane plane;
    plane->Resize(640, 480);
    // The rectangles share the edge at 320, and the two halves get different colours, so a picture
    // that was lost, blanked or mirrored shows up in a single pixel from each side.
    const Rect left{0, 0, 320, 480};
    const Rect right{320, 0, 640, 480};
    plane->SetFillColor(0x00FF0000);
    plane->Clear(&left);
    plane->SetFillColor(0x000000FF);
    plane->Clear(&right);
    return plane;
}

std::uint32_t PixelAt(CSurface& surface, int x, int y) {
    std::uint32_t pixel = 0;
    surface.GetSurfaceInfo()->ReadPixel(x, y, &pixel);
    // Only the 24 colour bits are kept, so the top byte of a 32-bit pixel cannot upset a
    // comparison.
    return pixel & 0xFFFFFF;
}

TEST_F(SettingsScreenTest, DisplayChangeThroughTheRealScreenKeepsCaptureAndBackground) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // The capture must be in its slot before the screen opens, as the screen's darkened
        // background is taken from it.
        game.GetGameSystem()->SetAt(TwoHalves(), CGameSystem::kCaptureSlot);
        game.Frames(2);
        SettingsRun run(game);
        run.Open();
        const std::uint32_t darkLeft = PixelAt(*run.screen->GetBackground(), 10, 10);
        const std::uint32_t darkRight = PixelAt(*run.screen->GetBackground(), 600, 10);
        EXPECT_NE(darkLeft, 0xFF0000u) << "the background is not darkened";
        // Together with the check above, this rules out both a plain copy of the red half and an
        // empty black surface.
        EXPECT_NE(darkLeft, 0u);
        run.Tab(0);
        EXPECT_EQ(run.HeldOf(0, 0, 3), std::vector<int>{0});

        run.Press(0, 3);
        EXPECT_EQ(game.GetDisplayDepthClass(), screen_mode::kFull32);
        EXPECT_TRUE(hl::ModeAttempts().back().accepted);
        EXPECT_TRUE(hl::ModeAttempts().back().mode.fullScreen);
        EXPECT_EQ(game.Vars().GetFlag(101), 3);
        // Marked changed, so the start-up wrote it at once: a display change
        // alone is not lost on a crash.
        std::int32_t stored = 0;
        FlushSystemData();
        std::memcpy(&stored, folder.Get("save/morvel.sav").data() + 4 * 101, 4);
        EXPECT_EQ(stored, 3);
        EXPECT_EQ(run.HeldOf(0, 0, 3), std::vector<int>{3});
        // The surface is fetched from the slot again, so the check sees what the game holds after
        // the display change.
        smart_ptr<CSurface> capture = game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot);
        EXPECT_EQ(PixelAt(*capture, 10, 10), 0xFF0000u);
        EXPECT_EQ(PixelAt(*capture, 600, 470), 0x0000FFu);
        EXPECT_EQ(PixelAt(*run.screen->GetBackground(), 10, 10), darkLeft);
        EXPECT_EQ(PixelAt(*run.screen->GetBackground(), 600, 10), darkRight);

        // Cancelling from full screen is a second display change, so the capture is checked once
        // more after it.
        LeaveBy(game, Leave::CancelButton);
        EXPECT_EQ(game.GetDisplayDepthClass(), screen_mode::kWindow) << "cancel brings the window back";
        EXPECT_EQ(game.Vars().GetFlag(101), 0);
        EXPECT_EQ(PixelAt(*game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot), 10, 10), 0xFF0000u);
    });
}

TEST_F(SettingsScreenTest, AFullScreenModeTheDisplayRefusesHoldsTheModeInEffect) {
    // Refuses full-screen modes deeper than 16 bits. The 32-bit request of button 3 then ends in
    // 16-bit full screen, and both the flag and the held button must show that mode, 1, and not
    // the 3 that was asked for.
    hl::SetModeRefusal([](const platform::DisplayMode& mode) { return mode.fullScreen && mode.bitsPerPixel > 16; });
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Frames(2);
        SettingsRun run(game);
        run.Open();
        run.Tab(0);
        run.Press(0, 3);
        EXPECT_EQ(game.GetDisplayDepthClass(), screen_mode::kFull16);
        EXPECT_EQ(game.Vars().GetFlag(101), 1);
        EXPECT_EQ(run.HeldOf(0, 0, 3), std::vector<int>{1});
        LeaveBy(game, Leave::Confirm);
        EXPECT_EQ(game.Vars().GetFlag(101), 1);
        EXPECT_EQ(game.GetDisplayDepthClass(), screen_mode::kFull16);
    });
}

TEST_F(SettingsScreenTest, HelpCodesFollowTheCursor) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Frames(2);
        SettingsRun run(game);
        run.Open();
        CHtmlPageView& help = *game.Group().pageView;
        EXPECT_EQ(help.GetPage(), 6);
        // No button lies at this point. Before anything was hovered the opening page 6 stays; at
        // the end of the test the same point gives 0, because a button has been hovered in
        // between.
        platform::script::MoveMouse(300, 10);
        game.Frame();
        EXPECT_EQ(help.GetPage(), 6) << "the opening help stays until something is hovered";
        platform::script::MoveMouse(MenuButtonX(2) + 5, kMenuButtonY + 5);
        game.Frame();
        EXPECT_EQ(help.GetPage(), 33);
        run.Tab(2);
        int x = 0, y = 0;
        run.PageButtons(2).At(5).GetButton().GetFrame().GetPos(x, y);
        platform::script::MoveMouse(x + 5, y + 5);
        game.Frame();
        EXPECT_EQ(help.GetPage(), 53);
        platform::script::MoveMouse(300, 10);
        game.Frame();
        EXPECT_EQ(help.GetPage(), 0);
    });
}

// Peak of the left channel over the next frames of the headless output.
int PeakHeard(const std::shared_ptr<platform::HeadlessAudioDevice>& output, std::uint32_t frames) {
    // -1 marks a missing device, so it cannot be taken for silence, which gives 0.
    if (!output) return -1;
    // The output is taken off the clock and the old capture dropped before pumping, so that the
    // peak covers just the frames asked for. The samples are interleaved, which is why the loop
    // below steps by two to stay on the left channel.
    output->FollowClock(false);
    platform::HeadlessAudioDevice::KeepSamples(true);
    output->ClearCapture();
    output->Pump(frames);
    int peak = 0;
    const auto heard = output->Captured();
    for (std::size_t i = 0; i < heard.size(); i += 2) peak = std::max(peak, std::abs(int(heard[i])));
    return peak;
}

TEST_F(SettingsScreenTest, VolumesAndSwitchesChangeWhatTheMixerPlays) {
    RunMenuGame([&](MenuGame& game) {
        // The game's output, opened by the start-up. (A sound's device probe
        // opens and drops one more, which then counts as the current one.)
        const std::shared_ptr<platform::HeadlessAudioDevice> output = platform::HeadlessAudioDevice::Current();
        ASSERT_TRUE(output);
        // The lambda hides the function of the same name, so the call inside needs the :: to reach
        // it.
        auto PeakHeard = [&](std::uint32_t frames) { return ::PeakHeard(output, frames); };
        // The levels differ to tell the sounds apart: the effect plays the 8000 wave and the music
        // the 6000 one, as the lower bounds asserted below show. Both last three seconds.
        WireMenuParts(game, folder, ConstantWave(8000, 44100 * 3), ConstantWave(6000, 44100 * 3));
        game.Frames(2);
        CPartGroup& group = game.Group();
        // The start-up applied the default music volume (75 %) to the
        // engine's player; the reference is the full volume.
        game.Vars().SetMusicVolume(100);
        group.musicPlayer->Play(0);
        const int musicFull = PeakHeard(2205);
        ASSERT_GT(musicFull, 5000);

        SettingsRun run(game);
        run.Open();
        run.Tab(3);
        run.Press(3, 14);
        run.Press(3, 17);  // music 50 %
        // Music at 50 must halve the peak, give or take a twentieth of the full level: from 6000
        // that is 3000 with 300 either way.
        EXPECT_NEAR(PeakHeard(2205), musicFull / 2, musicFull / 20);
        run.Press(3, 30);
        run.Press(3, 1);  // music off
        EXPECT_EQ(PeakHeard(2205), 0);
        // Switching the music on again must bring back the 50 chosen earlier, so the off switch
        // may not overwrite the volume.
        run.Press(3, 0);  // on again: the music plays again
        EXPECT_NEAR(PeakHeard(2205), musicFull / 2, musicFull / 20);
        // The music has to be silent from here on, or its level would mix into the effect peaks.
        group.musicPlayer->Stop();

        // Sound effects: entry 0 at full volume, then at 25 %, then off.
        auto effectPeak = [&] {
            group.soundListPlayer->Play(0);
            game.Frame();
            const int peak = PeakHeard(2205);
            group.soundListPlayer->Stop(0);
            game.Frames(6);  // past the start delay
            return peak;
        };
        game.Frames(6);
        const int effectFull = effectPeak();
        ASSERT_GT(effectFull, 7000);
        run.Press(3, 14);
        run.Press(3, 21);  // effects 25 %: -1204 cB
        // The attenuation is in hundredths of a decibel: 2000 * log10(0.25) is about -1204, and 10
        // to the power of -0.602 gives back a quarter, so 8000 becomes about 2000.
        EXPECT_NEAR(effectPeak(), effectFull * std::pow(10.0, -1204 / 2000.0), effectFull / 20);
        run.Press(3, 30);
        run.Press(3, 3);  // effects off
        EXPECT_EQ(effectPeak(), 0);
        LeaveBy(game, Leave::CancelButton);
        EXPECT_EQ(effectPeak(), effectFull) << "cancel gives the effects back at full volume";
    });
}

}  // namespace

namespace {

TEST_F(SettingsScreenTest, RubyOnAndOffLaysTheShownMessageOutAgain) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        auto* engine = new TextOnlyEngine;
        // The group gets the engine while the test goes on reading its text through a plain
        // reference. The Release at the end must therefore stay behind the last check.
        game.Group().engine.Add(static_cast<IScenarioEngine*>(engine));
        CountingText& text = engine->Text();
        text.committed.SetText("a<rb 2>x</rb>b<HR>");
        // Ruby starts off, so the first press of button 4 is a real change and must cause exactly
        // one new layout.
        text.rubyEnabled = false;
        game.Vars().SetRunningScene(27);  // the main scene shows a message
        game.Frames(2);
        SettingsRun run(game);
        run.Open();
        run.Tab(2);
        run.Press(2, 4);
        EXPECT_TRUE(text.rubyEnabled);
        EXPECT_EQ(text.layouts, 1);
        EXPECT_EQ(text.rubyDrawn, 1);
        run.Press(2, 5);
        EXPECT_FALSE(text.rubyEnabled);
        EXPECT_EQ(text.layouts, 2);
        EXPECT_EQ(text.rubyDrawn, 1) << "laid out again without its ruby";
        // Switched on once more so that cancel has something to undo; after button 5 the ruby was
        // already off, and the last check would prove nothing.
        run.Press(2, 4);
        LeaveBy(game, Leave::CancelButton);
        EXPECT_FALSE(text.rubyEnabled) << "cancel gives the ruby switch back";
        game.Group().engine.Release();
    });
}

}  // namespace
