#include "game/shell/game_main.h"

#include <gtest/gtest.h>

#include "sound/sound_stream_factory.h"

#include <functional>
#include <string>

#include "frame/exceptions.h"
#include "game/shell/game_app.h"
#include "game/shell/part_group_links.h"
#include "game/shell/placeholder_scene.h"
#include "game/shell/scene_factory.h"
#include "game/shell/scene_startup.h"
#include "game/shell/system_data.h"
#include "platform/audio_lines.h"
#include "platform/script/script_devices.h"
#include "platform/text.h"
#include "tests/frame/app_thread.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/shell/test_layout.h"

namespace {

// A display mode and a virtual key are two enumerations: where the game main
// takes a mode, a key (or a bare number) is refused by the compiler, and
// where a device of virtual keys is read, a mode is. A number still reads a
// device by its own key code (the keyboard's, by the scene test menu).
template <class Mode>
concept TakenAsMode = requires(CGameMain& game, Mode mode) {
    game.ApplyDisplayMode(mode);
};
template <class Key>
concept PushReadAsKey = requires(CKeyBase& keys, Key key) {
    keys.IsKeyPush(key);
};
template <class Key>
concept PressReadAsKey = requires(CKeyBase& keys, Key key) {
    keys.IsKeyPress(key);
};
static_assert(TakenAsMode<screen_mode::ScreenMode>);
static_assert(!TakenAsMode<vkey::VirtualKey>);
static_assert(!TakenAsMode<int>);
static_assert(PushReadAsKey<vkey::VirtualKey> && PressReadAsKey<vkey::VirtualKey>);
static_assert(!PushReadAsKey<screen_mode::ScreenMode> && !PressReadAsKey<screen_mode::ScreenMode>);
static_assert(PushReadAsKey<int> && PressReadAsKey<int>);

std::int32_t ValueAt(const std::string& bytes, int index) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[4 * index + i]);
    return static_cast<std::int32_t>(v);
}

std::string LittleEndian(std::int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return out;
}

// A game main whose frames the test runs one by one, inside the real
// application frame of a headless window.
class SteppedGameMain : public CGameMain {
public:
    explicit SteppedGameMain(std::function<void(SteppedGameMain&)> steps) : steps_(std::move(steps)) {}
    void MainRoutine() override {
        // The startup scene ends a game without its whole layout
        // configuration; a test that wires its own lists starts from one
        // that names empty lists.
        PutTestLayoutUnlessThere();
        StartUp();
        steps_(*this);
        ShutDown();
    }

    // One pass of the frame loop: the message pump, then the frame.
    void Frame() {
        IsRunning();
        RunFrame();
    }

    // Frames are late when the test says so, and nobody waits.
    struct ScriptedTimer : CFPSTimer {
        bool late = false;
        bool ToBeSkip() override { return late; }
        void WaitFrame() override {}
    };
    void CreateFrameTimer() override {
        timer_ = new ScriptedTimer;
        SetFrameTimer(smart_ptr<CFPSTimer>(timer_, true));
    }
    void SetLate(bool late) { timer_->late = late; }

    CSceneStartup& Startup() {
        auto* startup = dynamic_cast<CSceneStartup*>(GetSceneControl()->GetScene().get());
        if (!startup) throw CNullPointerException();
        return *startup;
    }
    int InnerSceneNo() { return Startup().GetInnerSceneControl()->GetSceneNo(); }

private:
    std::function<void(SteppedGameMain&)> steps_;
    ScriptedTimer* timer_ = nullptr;
};

void RunGame(std::function<void(SteppedGameMain&)> steps) {
    RunOnAppThread([&](BodyFrame&) {
        SteppedGameMain game(steps);
        game.Run();
    });
}

// A scene that counts its calls and does what the test asks in its move step.
struct Counts {
    int moves = 0;
    int draws = 0;
    std::function<void(CScene&)> onMove;
};

class CountingScene : public CScene {
public:
    explicit CountingScene(Counts* counts) : counts_(counts) {}
    void OnInit() override { TakeCreationMessage(); }
    void OnMove(CPlane*) override {
        ++counts_->moves;
        if (counts_->onMove) counts_->onMove(*this);
    }
    void OnDraw(CPlane*) override { ++counts_->draws; }

private:
    Counts* counts_;
};

class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override { platform::script::ResetDevices(); }
    void TearDown() override { CSceneFactory::Register(2, nullptr); }

    ScratchFolder folder;
};

TEST_F(GameMainTest, FirstFrameStartsTheGameAndWritesTheSystemData) {
    RunGame([&](SteppedGameMain& game) {
        EXPECT_EQ(game.GetSceneControl()->GetSceneNo(), -1) << "scene 1 is made by the first move";
        game.Frame();
        EXPECT_EQ(game.GetSceneControl()->GetSceneNo(), kStartupScene);
        EXPECT_EQ(game.InnerSceneNo(), 2) << "the next scene is reached in the first frame";
        EXPECT_TRUE(game.Startup().GetInnerSceneControl()->GetScene());
        EXPECT_EQ(game.GetFlagTable()->At(4), 0);
        EXPECT_EQ(game.GetFlagTable()->At(101), 0);
        EXPECT_FALSE(game.Startup().GetGameData()->GetGameVars()->IsChanged());
        FlushSystemData();
        const std::string bytes = folder.Get("save/morvel.sav");
        ASSERT_EQ(bytes.size(), kSystemDataSize);
        EXPECT_EQ(ValueAt(bytes, 128), 1);
        EXPECT_EQ(ValueAt(bytes, 102), 50);
        EXPECT_EQ(ValueAt(bytes, 103), 75);
        EXPECT_EQ(ValueAt(bytes, 104), 100);
        // Ogg files are read by the plug-in's class.
        std::string reader;
        game.GetSoundFactory().GetStreamFactory()->GetExtensionTable()->GetString("ogg", reader);
        EXPECT_EQ(reader, "Tesk.brauKit.Plugin.CVorbisStream");
    });
}

TEST_F(GameMainTest, StoredFlagsLoadBackAndChangesAreSavedOnALaterFrame) {
    std::string stored;
    for (int i = 0; i < kTableSize; ++i) stored += LittleEndian(i == 102 ? 33 : i == 4 ? 7 : i == 101 ? 3 : 0);
    folder.Put("save/morvel.sav", stored);
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        EXPECT_EQ(game.GetFlagTable()->At(102), 33) << "the stored value did not load";
        EXPECT_EQ(game.GetFlagTable()->At(4), 0) << "flag 4 is 0 after every start";
        EXPECT_EQ(game.GetFlagTable()->At(101), screen_mode::Stored(game.GetDisplayDepthClass()));

        game.Startup().GetGameData()->GetGameVars()->SetFlag(500, 9);
        FlushSystemData();
        EXPECT_EQ(ValueAt(folder.Get("save/morvel.sav"), 500), 0);
        game.Frame();
        FlushSystemData();
        const std::string bytes = folder.Get("save/morvel.sav");
        ASSERT_EQ(bytes.size(), kSystemDataSize);
        EXPECT_EQ(ValueAt(bytes, 500), 9);
        EXPECT_EQ(ValueAt(bytes, 102), 33);
    });
}

// Shutting down returns from scene 1, which writes the system data even
// without a change, and shows the system cursor again.
TEST_F(GameMainTest, ShutDownLeavesTheStartupSceneAndSaves) {
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        EXPECT_FALSE(platform::script::GetWindowRecord().cursorShown);
        FlushSystemData();
        ASSERT_EQ(::unlink((folder.host() + "/save/morvel.sav").c_str()), 0);
    });
    EXPECT_EQ(folder.Get("save/morvel.sav").size(), kSystemDataSize);
    EXPECT_TRUE(platform::script::GetWindowRecord().cursorShown);
}

TEST_F(GameMainTest, StartupGivesThePartGroupTheGameMainItsScreenAndGameSystem) {
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        CPartGroup& group = *game.Startup().GetGameData()->GetPartGroup();
        EXPECT_EQ(group.GetGameMain(), &game);
        EXPECT_EQ(group.GetScreen().get(), game.GetScreen().get());
        EXPECT_EQ(group.GetGameSystem().get(), game.GetGameSystem().get());
        EXPECT_FALSE(game.IsCaptureRequested());
        RequestFullCaptureOf(group);
        EXPECT_TRUE(game.IsCaptureRequested());
    });
}

TEST_F(GameMainTest, LateFramesMoveWithoutDrawingUnlessACaptureWaits) {
    Counts counts;
    CSceneFactory::Register(2, [&] { return static_cast<CScene*>(new CountingScene(&counts)); });
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        EXPECT_EQ(counts.moves, 1);
        EXPECT_EQ(counts.draws, 1);

        game.SetLate(true);
        game.Frame();
        game.Frame();
        EXPECT_EQ(counts.moves, 3);
        EXPECT_EQ(counts.draws, 1) << "a late frame was drawn";
        EXPECT_TRUE(game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot).IsNull());

        // A late frame whose move asks for a capture is drawn and captured.
        counts.onMove = [&](CScene&) { game.RequestCapture(10, 20, 110, 220); };
        game.Frame();
        EXPECT_EQ(counts.draws, 2) << "a capture in a late frame must draw it";
        EXPECT_FALSE(game.IsCaptureRequested());
        smart_ptr<CSurface> capture = game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot);
        ASSERT_TRUE(capture);
        int w = 0, h = 0;
        capture->GetSize(&w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);

        counts.onMove = nullptr;
        game.SetLate(false);
        game.Frame();
        EXPECT_EQ(counts.draws, 3);
    });
}

TEST_F(GameMainTest, ACaptureReplacesTheEarlierOne) {
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        EXPECT_TRUE(game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot).IsNull());
        game.RequestFullCapture();
        game.Frame();
        smart_ptr<CSurface> first = game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot);
        ASSERT_TRUE(first);
        game.RequestFullCapture();
        game.Frame();
        smart_ptr<CSurface> second = game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot);
        ASSERT_TRUE(second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first.GetUseCount(), 1u);
    });
}

// A dispatch whose result names scene 38 ends the game and jumps nowhere.
TEST_F(GameMainTest, DispatchToSceneThirtyEightClosesTheGame) {
    Counts counts;
    CSceneFactory::Register(2, [&] { return static_cast<CScene*>(new CountingScene(&counts)); });
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        ASSERT_TRUE(game.IsRunning());
        auto* factory = dynamic_cast<CSceneFactory*>(game.GetSceneControl()->GetSceneFactory().get());
        ASSERT_NE(factory, nullptr);
        counts.onMove = [&](CScene& scene) {
            // Id 36 is answered with the message of scene 38.
            smart_ptr<CSerialize> message;
            message = MakeSmart<CSerialize>();
            message->SetStoring(true);
            std::int32_t id = 36;
            message->Serialize(id);
            factory->SetMessage(message);
            scene.GetOwner()->ReturnScene();
        };
        game.Frame();
        EXPECT_EQ(game.InnerSceneNo(), 2) << "the return is carried out in the next frame";
        game.Frame();
        EXPECT_EQ(game.Startup().GetNextScene(), kQuitScene);
        EXPECT_EQ(game.InnerSceneNo(), -1) << "jumped somewhere after 38";
        EXPECT_FALSE(game.IsRunning());
    });
}

TEST_F(GameMainTest, StartupKeepsTheSoundPlayersStepsTheEffectsAndStopsTheMusicOnLeave) {
    folder.Put("se.txt", "missing.wav\r\n");
    RunGame([&](SteppedGameMain& game) {
        game.Frame();
        smart_ptr<CSoundPlayer> music = game.Startup().GetMusicPlayer();
        smart_ptr<CSoundListPlayer> effects = game.Startup().GetSoundEffectPlayer();
        ASSERT_TRUE(music);
        ASSERT_TRUE(effects);
        EXPECT_EQ(music->GetFactory().get(), &game.GetSoundFactory());
        EXPECT_EQ(effects->GetFactory().get(), &game.GetSoundFactory());

        // A request waits for the frame step, which runs while a scene runs.
        ASSERT_EQ(effects->Set("se.txt"), 0);
        effects->Play(0);
        const int armed = effects->m_countdown.at(0);
        EXPECT_GT(armed, 0);
        game.Frame();
        EXPECT_EQ(effects->m_countdown.at(0), armed - 1) << "the effects were not stepped in the frame";

        ASSERT_EQ(music->Set("se.txt"), 0);
        music->PlayOnce(0);
        EXPECT_EQ(music->GetCurrent(), 0);
        game.Startup().SaveOnLeave();
        EXPECT_EQ(music->GetCurrent(), -1) << "leaving did not stop the music";
    });
}

TEST_F(GameMainTest, DisplayDepthClassOfAWindowIsZero) {
    RunGame([&](SteppedGameMain& game) {
        EXPECT_EQ(game.GetDisplayDepthClass(), screen_mode::kWindow);
        game.GetFlagTable()->At(101) = 0;
        EXPECT_EQ(game.ApplyScreenModeFlag(), screen_mode::kWindow);
        EXPECT_EQ(game.GetFlagTable()->At(101), 0);
    });
}

// The game's mixer fades with the application's interval timer and leaves it
// with the game: a step left behind would run in the freed mixer.
TEST_F(GameMainTest, TheMixerStepsInTheApplicationsTimerAndLeavesItWithTheGame) {
    platform::AudioLines& lines = platform::AudioLines::Instance();
    lines.Set(platform::AudioLine::Wave, {65535, 65535});
    RunOnAppThread([&](BodyFrame& frame) {
        CIntervalTimer& timer = *frame.GetIntervalTimer();
        const std::size_t before = timer.GetEntryCount();
        {
            SteppedGameMain game([&](SteppedGameMain& g) {
                smart_ptr<CVolumeMixer> mixer = g.GetVolumeMixer();
                ASSERT_TRUE(mixer);
                ASSERT_EQ(mixer->FadeStart(1, 60000), 0);
                EXPECT_TRUE(mixer->IsFadeRegistered());
                EXPECT_EQ(timer.GetEntryCount(), before + 1);
                g.Frame();
                EXPECT_TRUE(mixer->IsFadeRegistered()) << "a minute's fade is still running";
            });
            game.Run();
        }
        timer.OnCallBack();
        EXPECT_EQ(timer.GetEntryCount(), before);
    });
    std::vector<std::uint32_t> wave;
    lines.Get(platform::AudioLine::Wave, wave);
    EXPECT_EQ(wave, (std::vector<std::uint32_t>{65535, 65535})) << "the wave line was not given back";
}

// An exception that leaves the game is reported, and the system data is
// still written on the way out; the run does not count as a normal stop.
TEST_F(GameMainTest, ExceptionAtTheTopIsReportedAndTheDataSaved) {
    folder.Put("cfg/layout_define.txt", TestLayoutText());
    folder.Put("cfg/test_empty_list.txt", "");
    Counts counts;
    counts.onMove = [&](CScene&) {
        if (counts.moves == 3) throw CRuntimeException("テスト");
    };
    CSceneFactory::Register(2, [&] { return static_cast<CScene*>(new CountingScene(&counts)); });
    testing::internal::CaptureStderr();
    platform::SelectBackend(platform::Backend::Headless);
    CGameApp app;
    app.StartAndWait();
    while (app.IsInMain()) platform::SleepMs(1);
    app.StopThread();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(counts.moves, 3);
    EXPECT_NE(errors.find(platform::SjisToUtf8("テスト")), std::string::npos) << errors;
    EXPECT_EQ(folder.Get("save/morvel.sav").size(), kSystemDataSize);
    EXPECT_FALSE(CGameApp::EndedNormally());
}

}  // namespace
