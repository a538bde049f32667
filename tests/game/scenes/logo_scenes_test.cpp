// The logo and the warning, run as the game runs them: made by the scene
// factory from their creation message, one mouse snapshot and one move and
// draw per frame, on the thread of a headless application window whose mouse
// the test clicks (the shared scene harness).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/scene_control.h"
#include "game/scenes/logo_scene.h"
#include "game/scenes/scene_table.h"
#include "game/scenes/warning_scene.h"
#include "graphics/dib_surface.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/scenes/scene_harness.h"

namespace {

using platform::script::MouseButton;

constexpr int kLogo = CTitleLogoScene::kSceneNo;
constexpr int kWarning = CWarningScene::kSceneNo;

// The shared scene harness with a frame count, clicks in chosen frames and
// the system data's saved mark. The game's own scene makers are installed,
// as the entry point installs them.
class SceneRig {
public:
    explicit SceneRig(BodyFrame& frame) : harness(frame), data(harness.data), control(harness.control) {
        RegisterGameScenes();
    }
    ~SceneRig() {
        CSceneFactory::Register(kLogo, nullptr);
        CSceneFactory::Register(kWarning, nullptr);
    }

    void SetSaved(bool saved) { data.GetGameVars()->SetFlag(128, saved ? 1 : 0); }
    // The game main's mouse, as the running scene reaches it.
    CMouse& Mouse() { return *dynamic_cast<CScene&>(*control->GetScene()).GetGameMain()->GetMouse(); }

    // Starts the scene that the message names, with that message.
    void Start(smart_ptr<CSerialize> message) {
        harness.factory->SetMessage(message);
        std::int32_t n = -1;
        message->SetStoring(false);
        message->Serialize(n);
        control->CreateScene(n);
        frames = 0;
    }

    // One frame drawn on `target`; a click goes down in this frame and up in
    // the next.
    void Frame(CPlane& target, bool click = false) {
        harness.target = target;
        if (click) platform::script::PressMouseButton(MouseButton::Left, true);
        harness.Frame();
        if (click) platform::script::PressMouseButton(MouseButton::Left, false);
        ++frames;
    }

    // Runs frames until the scene has returned (at most `limit`), clicking
    // in the frames listed; the number of the frame in which it asked to
    // return, its last. The move step of the frame after carries the return
    // out (and the scene moves no more).
    int RunToReturn(CPlane& target, const std::vector<int>& clicks = {}, int limit = 400) {
        while (!control->IsEnd() && frames < limit) {
            const int next = frames + 1;
            Frame(target, std::find(clicks.begin(), clicks.end(), next) != clicks.end());
        }
        return control->IsEnd() ? frames - 1 : -1;
    }

    SceneHarness harness;
    CGameData& data;
    smart_ptr<CSceneControl>& control;
    int frames = 0;
};

// Runs a test body on the application thread with a fresh rig.
void WithRig(const std::function<void(SceneRig&)>& body) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneRig rig(frame);
        body(rig);
    });
}

// What each frame drew, as the recording target saw it.
std::vector<std::vector<RecordingSurface::Call>> RecordFrames(SceneRig& rig, int scene, int frames,
                                                              const std::vector<int>& clicks = {}) {
    RecordingSurface* surface = nullptr;
    CPlane target = RecordingPlane(surface);
    rig.Start(rig.data.MakeMessage(scene));
    std::vector<std::vector<RecordingSurface::Call>> out;
    for (int f = 1; f <= frames && !rig.control->IsEnd(); ++f) {
        surface->calls.clear();
        rig.Frame(target, std::find(clicks.begin(), clicks.end(), f) != clicks.end());
        out.push_back(surface->calls);
    }
    return out;
}

// The level of the blend (op 13) at `at` in a frame's calls; none when the
// frame drew no blend.
std::optional<std::uint32_t> BlendLevel(const std::vector<RecordingSurface::Call>& calls, Point at) {
    for (const auto& c : calls)
        if (c.kind == 'b' && c.op == 13 && c.rect.left == at.x && c.rect.top == at.y) return c.value;
    return std::nullopt;
}

struct LevelAt {
    int frame;
    int level;  // -1: no blend drawn
};

// Frame-exact fade shared by both scenes: frame 1 is level 0 (the start
// state falls through into the fade-in with a count of 0), 255 is reached
// on frame 61, the hold runs to frame 153, where the fade-out starts from
// 255, and the last level (0) is drawn on frame 213.
const LevelAt kFade[] = {
    {1, 0},     {2, 4},     {31, 127},  {60, 250},  {61, 255}, {62, 255}, {100, 255},
    {152, 255}, {153, 255}, {154, 251}, {183, 128}, {212, 5},  {213, 0},  {214, -1},
};

TEST(LogoScene, FadesInHoldsAndFadesOutFrameByFrameOverTheBackground) {
    WithRig([](SceneRig& rig) {
        const auto frames = RecordFrames(rig, kLogo, 400);
        // The logo asks to return in its 215th frame, which it still draws;
        // the next frame's step carries the return out and nothing is drawn.
        ASSERT_EQ(frames.size(), 216u);
        EXPECT_FALSE(frames[214].empty());
        EXPECT_TRUE(frames[215].empty());
        for (const LevelAt& e : kFade) {
            const auto& calls = frames[e.frame - 1];
            ASSERT_FALSE(calls.empty()) << "frame " << e.frame;
            // The background first, copied whole at the origin.
            EXPECT_EQ(calls[0].kind, 'b');
            EXPECT_EQ(calls[0].op, 0u) << "frame " << e.frame;
            EXPECT_EQ(calls[0].rect.left, 0);
            EXPECT_EQ(calls[0].rect.top, 0);
            const auto level = BlendLevel(calls, {192, 192});
            if (e.level < 0) {
                EXPECT_FALSE(level) << "frame " << e.frame;
                EXPECT_EQ(calls.size(), 1u) << "frame " << e.frame;
            } else {
                ASSERT_TRUE(level) << "frame " << e.frame;
                EXPECT_EQ(static_cast<int>(*level), e.level) << "frame " << e.frame;
                EXPECT_EQ(calls.size(), 2u) << "frame " << e.frame;
            }
        }
        EXPECT_TRUE(rig.control->IsEnd());
    });
}

TEST(LogoScene, StatesSwitchOnTheFramesAfterTheCountsRunOut) {
    WithRig([](SceneRig& rig) {
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        rig.Start(rig.data.MakeMessage(kLogo));
        auto* scene = dynamic_cast<CTitleLogoScene*>(rig.control->GetScene().get());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetState(), 0);
        const struct {
            int frame, state, count;
        } expected[] = {{1, 1, 0}, {61, 1, 60}, {62, 2, 0}, {152, 2, 90}, {153, 3, 0}, {213, 3, 60}, {214, 4, 0}};
        for (const auto& e : expected) {
            while (rig.frames < e.frame) rig.Frame(target);
            EXPECT_EQ(scene->GetState(), e.state) << "frame " << e.frame;
            EXPECT_EQ(scene->GetFrame(), e.count) << "frame " << e.frame;
        }
        EXPECT_FALSE(rig.control->IsEnd());
        rig.Frame(target);
        EXPECT_EQ(scene->GetState(), 4) << "the return is asked for in frame 215";
        EXPECT_FALSE(rig.control->IsEnd());
        rig.Frame(target);
        EXPECT_TRUE(rig.control->IsEnd()) << "and carried out in frame 216";
    });
}

TEST(WarningScene, BlendsTheWholePictureWithTheSameFadeAndNoBackground) {
    WithRig([](SceneRig& rig) {
        const auto frames = RecordFrames(rig, kWarning, 400);
        ASSERT_EQ(frames.size(), 216u) << "215 frames of the warning, then its return";
        for (const LevelAt& e : kFade) {
            const auto& calls = frames[e.frame - 1];
            if (e.level < 0) {
                EXPECT_TRUE(calls.empty()) << "frame " << e.frame;
                continue;
            }
            ASSERT_EQ(calls.size(), 1u) << "frame " << e.frame << ": nothing but the picture is drawn";
            const auto level = BlendLevel(calls, {0, 0});
            ASSERT_TRUE(level) << "frame " << e.frame;
            EXPECT_EQ(static_cast<int>(*level), e.level) << "frame " << e.frame;
        }
    });
}

// A click in the given frame, with the system data saved or not: the frame
// in which the scene asks to return. Unskipped runs ask in frame 215; a skip
// goes to the end state at once and asks in the frame after.
TEST(LogoScenes, ClicksSkipOnlyWhereTheRulesAllow) {
    const struct {
        int scene;
        bool saved;
        int click;
        int returns;
    } cases[] = {
        {kLogo, false, 30, 215},     {kLogo, false, 100, 215},
        {kLogo, false, 180, 215},    {kLogo, true, 30, 31},
        {kLogo, true, 100, 101},     {kLogo, true, 153, 154},
        {kLogo, true, 180, 181},     {kWarning, false, 30, 215},
        {kWarning, false, 100, 215}, {kWarning, false, 180, 181},  // any click ends the fade-out
        {kWarning, true, 30, 31},    {kWarning, true, 100, 101},
        {kWarning, true, 153, 215},  // the frame that ends the hold makes no skip test
        {kWarning, true, 154, 155},
    };
    for (const auto& c : cases) {
        WithRig([&](SceneRig& rig) {
            rig.SetSaved(c.saved);
            RecordingSurface* surface = nullptr;
            CPlane target = RecordingPlane(surface);
            rig.Start(rig.data.MakeMessage(c.scene));
            EXPECT_EQ(rig.RunToReturn(target, {c.click}), c.returns)
                << "scene " << c.scene << (c.saved ? " saved" : " not saved") << ", click in frame " << c.click;
        });
    }
}

// The mouse's guard time holds a click back like any other screen's.
TEST(LogoScenes, AClickInTheMouseGuardTimeDoesNotSkip) {
    WithRig([](SceneRig& rig) {
        rig.SetSaved(true);
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        rig.Start(rig.data.MakeMessage(kLogo));
        rig.Frame(target);
        rig.Frame(target);
        rig.Mouse().SetGuardTime(3);
        EXPECT_EQ(rig.RunToReturn(target, {4}), 215);
    });
}

// Neither scene writes an answer: the routing reads their own number from
// the creation message and leads from the logo to the warning and from the
// warning to the title.
TEST(LogoScenes, TheRoutingLeadsLogoToWarningToTitle) {
    WithRig([](SceneRig& rig) {
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        // The start of the game: no message yet.
        smart_ptr<CSerialize> message = rig.data.DispatchMessage(smart_ptr<CSerialize>());
        rig.Start(message);
        ASSERT_NE(dynamic_cast<CTitleLogoScene*>(rig.control->GetScene().get()), nullptr);
        ASSERT_EQ(rig.RunToReturn(target), 215);
        EXPECT_EQ(rig.harness.factory->GetMessage().get(), message.get());
        EXPECT_EQ(message->GetBuffer().size(), 12u) << "the logo wrote into its message";
        ASSERT_EQ(rig.harness.Routed(), kWarning);

        message = rig.data.DispatchMessage(rig.harness.factory->GetMessage());
        rig.Start(message);
        ASSERT_NE(dynamic_cast<CWarningScene*>(rig.control->GetScene().get()), nullptr);
        ASSERT_EQ(rig.RunToReturn(target), 215);
        EXPECT_EQ(message->GetBuffer().size(), 12u) << "the warning wrote into its message";
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

// The pictures are read from the content folder and land where they belong.
class LogoPictures : public ::testing::Test {
protected:
    static constexpr std::uint32_t kBack = 0x203040, kLogoColour = 0xC08040, kWarn = 0x40A060, kScreen = 0x102030;

    void WritePictures() {
        folder.Put("interface/rogo/rogo_back.bmp",
                   AsString(MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, kBack))));
        folder.Put("interface/rogo/rogo.bmp",
                   AsString(MakeBmp(16, 8, std::vector<std::uint32_t>(16 * 8, kLogoColour))));
        folder.Put("interface/keikoku/keikoku.bmp",
                   AsString(MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, kWarn))));
    }
    static std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

    // A screen-sized plane of the screen's format filled with kScreen.
    static CPlane Screen() {
        CPlane plane;
        static_cast<CDIBSurface&>(*plane).CreateSurface(640, 480, false);
        plane->SetFillColor(kScreen);
        plane->Clear(nullptr);
        return plane;
    }
    static std::uint32_t At(CPlane& plane, int x, int y) {
        std::uint32_t p = 0;
        plane->GetSurfaceInfo()->ReadPixel(x, y, &p);
        return p & 0xFFFFFF;
    }
    // Runs to the given frame.
    static void RunTo(SceneRig& rig, CPlane& target, int frame) {
        while (rig.frames < frame) rig.Frame(target);
    }

    ScratchFolder folder;
};

TEST_F(LogoPictures, TheLogoSitsOnTheBackgroundAndTheWarningCoversTheScreen) {
    WritePictures();
    WithRig([](SceneRig& rig) {
        CPlane target = Screen();
        rig.Start(rig.data.MakeMessage(kLogo));
        RunTo(rig, target, 1);  // level 0: the background alone
        EXPECT_EQ(At(target, 0, 0), kBack);
        EXPECT_EQ(At(target, 192, 192), kBack);
        RunTo(rig, target, 100);  // held at full level
        EXPECT_EQ(At(target, 639, 479), kBack);
        EXPECT_EQ(At(target, 191, 192), kBack);
        EXPECT_EQ(At(target, 192, 192), kLogoColour);
        EXPECT_EQ(At(target, 207, 199), kLogoColour);
        EXPECT_EQ(At(target, 208, 199), kBack);
        EXPECT_EQ(At(target, 207, 200), kBack);

        target = Screen();
        rig.Start(rig.data.MakeMessage(kWarning));
        RunTo(rig, target, 1);  // level 0 over a screen that is not cleared
        EXPECT_EQ(At(target, 320, 240), kScreen);
        RunTo(rig, target, 100);
        EXPECT_EQ(At(target, 0, 0), kWarn);
        EXPECT_EQ(At(target, 639, 479), kWarn);
    });
}

// A picture that is not there leaves its plane empty: the scene keeps its
// timing, returns on schedule and draws nothing.
TEST_F(LogoPictures, MissingPicturesDrawNothingAndKeepTheTiming) {
    WithRig([](SceneRig& rig) {
        for (int scene : {kLogo, kWarning}) {
            CPlane target = Screen();
            rig.Start(rig.data.MakeMessage(scene));
            RunTo(rig, target, 100);
            EXPECT_EQ(At(target, 0, 0), kScreen) << scene;
            EXPECT_EQ(At(target, 200, 200), kScreen) << scene;
            EXPECT_EQ(rig.RunToReturn(target), 215) << scene;
        }
    });
}

}  // namespace
