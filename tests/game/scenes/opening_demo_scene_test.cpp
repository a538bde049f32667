// The opening: its timing file taken whole or replaced by the built-in
// timing, the slide show on the scene's clock, the whitening, the logo on
// white, the pulsing prompt, the skip and the fade to the title.

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/opening_demo_scene.h"
#include "game/shell/sound_player.h"
#include "platform/file_system.h"
#include "tests/game/scenes/scene_clock.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::vector<std::string> Durations(int value, int white) {
    std::vector<std::string> lines(44, std::to_string(value));
    lines.push_back(std::to_string(white));
    return lines;
}

TEST(OpeningTimings, ValidFileGivesMarksAndWhiteningStart) {
    const auto timings = ParseOpeningTimings(Lines(Durations(30, 10)));
    ASSERT_TRUE(timings);
    for (int k = 0; k <= 44; ++k) EXPECT_EQ(timings->marks[std::size_t(k)], 30 * k) << k;
    EXPECT_EQ(timings->marks[45], kNeverMark);
    EXPECT_EQ(timings->whiteFrom, 10);
}

TEST(OpeningTimings, LinesReadAsSignAndDigitsWithTheRestIgnored) {
    std::vector<std::string> lines = Durations(36, 40);
    lines[0] = "  +7 ticks";
    lines[1] = "\t12x";
    lines[2] = "000000000000036";  // fifteen bytes: the longest line taken
    std::string text = Lines(lines);
    const auto timings = ParseOpeningTimings(text);
    ASSERT_TRUE(timings);
    EXPECT_EQ(timings->marks[1], 7);
    EXPECT_EQ(timings->marks[2], 19);
    EXPECT_EQ(timings->marks[3], 55);
    // Line feeds alone end lines as well, and lines past the 45th are ignored.
    lines.push_back("whatever");
    std::string lf;
    for (const std::string& line : Durations(36, 40)) lf += line + "\n";
    EXPECT_TRUE(ParseOpeningTimings(lf));
}

TEST(OpeningTimings, FilesThatCannotTimeTheShowAreRefusedWhole) {
    struct Case {
        const char* what;
        int line;  // 0-based line to replace, -1 to drop the last line
        std::string text;
    };
    const Case cases[] = {
        {"44 lines", -1, ""},
        {"a line of 16 bytes", 5, "0000000000000036"},
        {"a duration of 1", 3, "1"},
        {"no digits", 3, "abc"},
        {"a negative duration", 3, "-36"},
        {"a duration past the show", 3, "1591"},
        {"whitening index 45", 44, "45"},
        {"whitening index -1", 44, "-1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Durations(36, 40);
        if (c.line < 0)
            lines.pop_back();
        else
            lines[std::size_t(c.line)] = c.text;
        EXPECT_FALSE(ParseOpeningTimings(Lines(lines))) << c.what;
    }
    EXPECT_FALSE(ParseOpeningTimings("")) << "empty";
    // Whitening must start before the show ends: mark 40 at 1600 is refused,
    // mark 39 at 1560 taken.
    EXPECT_FALSE(ParseOpeningTimings(Lines(Durations(40, 40))));
    EXPECT_TRUE(ParseOpeningTimings(Lines(Durations(40, 39))));
}

TEST(OpeningTimings, BuiltInTiming) {
    const OpeningTimings timings = DefaultOpeningTimings();
    EXPECT_EQ(timings.marks[1], 36);
    EXPECT_EQ(timings.marks[44], 44 * 36);
    EXPECT_EQ(timings.marks[45], kNeverMark);
    EXPECT_EQ(timings.whiteFrom, 40);
}

TEST(OpeningTimings, PictureNamesInThreeRounds) {
    const std::string folder = "./interface/opening/オープニング用仮素材BG/";
    EXPECT_EQ(COpeningDemoScene::SlidePicture(0), folder + "kaiwa_s01.bmp");
    EXPECT_EQ(COpeningDemoScene::SlidePicture(13), folder + "otko2_01.bmp");
    EXPECT_EQ(COpeningDemoScene::SlidePicture(14), folder + "suzuka_01.bmp");
    EXPECT_EQ(COpeningDemoScene::SlidePicture(15), folder + "kaiwa_s02.bmp");
    EXPECT_EQ(COpeningDemoScene::SlidePicture(44), folder + "suzuka_03.bmp");
    EXPECT_EQ(COpeningDemoScene::LogoAnimationPicture(28), "./interface/opening/renzoku_anime/rogo28.bmp");
}

// Slide k is a picture of one colour, read at (5, 5). The slides are small:
// the rig writes 45 of them for every test, and at full screen size making
// them was nearly all the work of these tests (some 20 s of processor time
// each under ThreadSanitizer).
std::uint32_t SlideColour(int k) { return 0x100000u * std::uint32_t(k % 8 + 1) | std::uint32_t(k) << 2; }
constexpr int kSlideWidth = 16, kSlideHeight = 12;

class OpeningRig : public StoryPartsRig {
public:
    explicit OpeningRig(BodyFrame& frame, const std::string& timing = "") : StoryPartsRig(frame) {
        for (int k = 0; k < 45; ++k)
            PutPicture(COpeningDemoScene::SlidePicture(k), kSlideWidth, kSlideHeight, SlideColour(k));
        for (int n = 1; n <= 28; ++n) PutPicture(COpeningDemoScene::LogoAnimationPicture(n), 32, 32, 0x000010u * n);
        PutPicture("./interface/opening/open_back.bmp", 640, 480, 0x203040);
        PutPicture("./interface/opening/morvel_rogo.bmp", 64, 32, 0xC0A060);
        PutPicture("./interface/opening/click.bmp", 64, 16, 0xE0E0E0);
        if (!timing.empty()) folder.Put("cfg/opening_define.txt", timing);
    }
    void PutPicture(const std::string& systemName, int w, int h, std::uint32_t colour) {
        const std::string host = platform::HostPath(systemName.substr(2));
        const Bytes bmp = MakeBmp(w, h, std::vector<std::uint32_t>(std::size_t(w * h), colour));
        folder.Put(host.rfind(folder.host(), 0) == 0 ? host.substr(folder.host().size() + 1) : host,
                   std::string(bmp.begin(), bmp.end()));
    }
    COpeningDemoScene* Start() { return scene = harness.Start<COpeningDemoScene>(COpeningDemoScene::kSceneNo); }
    // The scene's clock at tick t.
    void AtTick(std::int64_t t) { clock.Set(std::uint32_t((t * 1000 + 29) / 30)); }

    SceneClock clock{0};
    COpeningDemoScene* scene = nullptr;
};

TEST(OpeningDemoScene, TimingFileFromTheGameFolderOrBuiltIn) {
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame, Lines(Durations(30, 10)));
        EXPECT_EQ(rig.Start()->GetTimings().marks[1], 30);
        EXPECT_EQ(rig.scene->GetTimings().whiteFrom, 10);
    });
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame, Lines(Durations(1, 10)));
        EXPECT_EQ(rig.Start()->GetTimings().marks[1], 36) << "a broken file gives the built-in timing";
    });
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame);
        EXPECT_EQ(rig.Start()->GetTimings().whiteFrom, 40) << "no file";
    });
}

TEST(OpeningDemoScene, SlideShowCrossFadesAndCatchesUpOnePicturePerFrame) {
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame);
        rig.Start();
        EXPECT_EQ(rig.music->GetCurrent(), 0) << "music 0 once";
        EXPECT_FALSE(rig.music->IsLoop());
        rig.Frames(1);
        EXPECT_EQ(rig.scene->GetSlide(), 0);
        EXPECT_EQ(rig.Pixel(5, 5), SlideColour(0)) << "picture 0 over itself";
        // Slide 1 is due at tick 36; at 36 it starts at level 0 (slide 0 still
        // shows) and stands alone past half its time.
        rig.AtTick(36);
        rig.Frames(1);
        EXPECT_EQ(rig.scene->GetSlide(), 1);
        EXPECT_EQ(rig.Pixel(5, 5), SlideColour(0));
        rig.AtTick(36 + 19);
        rig.Frames(1);
        EXPECT_EQ(rig.Pixel(5, 5), SlideColour(1));
        // Three pictures late: one per frame.
        rig.AtTick(36 * 4 + 1);
        for (int expected : {2, 3, 4, 4}) {
            rig.Frames(1);
            EXPECT_EQ(rig.scene->GetSlide(), expected);
        }
    });
}

TEST(OpeningDemoScene, WhiteningRisesFromItsMarkToTheEndOfTheShow) {
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame);
        rig.Start();
        // Mark 40 is tick 1440 with the built-in timing.
        EXPECT_EQ(rig.scene->Whitening(0), 0);
        EXPECT_EQ(rig.scene->Whitening(1439), 0) << "nothing before the mark (no wrap to white)";
        EXPECT_EQ(rig.scene->Whitening(1440), 0);
        EXPECT_EQ(rig.scene->Whitening(1515), 128);
        EXPECT_EQ(rig.scene->Whitening(1589), 254);
        EXPECT_EQ(rig.scene->Whitening(1590), 255);
        // Drawn: the slide's colour plus the grey, saturating. At tick 1531
        // slide 42 (due at 1512, 36 ticks long) stands alone; the grey is
        // 255 - 59 * 255 / 150 = 155.
        EXPECT_EQ(rig.scene->Whitening(1531), 155);
        rig.Frames(1);
        rig.AtTick(1531);
        for (int i = 0; i < 45 && rig.scene->GetSlide() < 42; ++i) rig.Frames(1);
        EXPECT_EQ(rig.scene->GetSlide(), 42);
        const std::uint32_t base = SlideColour(42);
        std::uint32_t expected = 0;
        for (int shift : {0, 8, 16}) expected |= std::min(255u, (base >> shift & 0xFF) + 155) << shift;
        EXPECT_EQ(rig.Pixel(5, 5), expected);
    });
}

TEST(OpeningDemoScene, TheClockCountsInSixtyFourBits) {
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame);
        rig.Start();
        // 4,000,000,000 ms times 30 passes 32 bits; the tick count is right.
        rig.scene->GetClock().Set(4000000000u);
        EXPECT_EQ(rig.scene->Now(), 120000000);
    });
}

TEST(OpeningDemoScene, ClickDuringTheShowSkipsOnlyOnceTheSystemDataWasSaved) {
    for (bool saved : {false, true}) {
        RunOnAppThread([saved](BodyFrame& frame) {
            OpeningRig rig(frame);
            rig.Vars().SetFlag(128, saved ? 1 : 0);
            rig.Start();
            rig.MoveTo(5, 5);
            rig.ForgetSounds();
            rig.ClickAt(5, 5);
            EXPECT_EQ(rig.scene->IsLeaving(), saved);
            if (!saved) return;
            EXPECT_EQ(rig.music->GetCurrent(), -1) << "music stopped";
            EXPECT_TRUE(rig.ArmedList().empty()) << "no sound on a skip";
            // The fade: 10, 20, ..., 250, then 255 and the answer. The click
            // took one frame, its release frame the first step.
            EXPECT_EQ(rig.scene->GetFadeOut(), 10);
            int frames = 1;
            while (!rig.Returned() && frames < 40) {
                rig.Frames(1);
                ++frames;
            }
            EXPECT_EQ(frames, 26);
            EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{4, 5}));
            EXPECT_EQ(rig.harness.Routed(), 5);
        });
    }
}

TEST(OpeningDemoScene, LogoOnWhiteThenThePulsingPromptAndTheClick) {
    RunOnAppThread([](BodyFrame& frame) {
        OpeningRig rig(frame);
        rig.Vars().SetFlag(128, 1);
        rig.Start();
        rig.MoveTo(5, 5);
        rig.AtTick(1591);
        rig.Frames(1);
        EXPECT_EQ(rig.scene->GetLogoFrame(), 0);
        EXPECT_EQ(rig.Pixel(5, 5), 0xFFFFFFu) << "white";
        EXPECT_EQ(rig.Pixel(131, 26), 0x000010u) << "logo picture 1";
        // No input while the logo animates.
        rig.ClickAt(5, 5);
        EXPECT_FALSE(rig.scene->IsLeaving());
        while (rig.scene->GetLogoFrame() < 81) rig.Frames(1);
        EXPECT_EQ(rig.Pixel(131, 26), 0x000010u * 28) << "the last picture";
        EXPECT_FALSE(rig.scene->IsLogoPhase());
        rig.Frames(1);
        ASSERT_TRUE(rig.scene->IsLogoPhase());
        EXPECT_EQ(rig.Pixel(5, 5), 0x203040u) << "the final background";
        EXPECT_EQ(rig.Pixel(131, 26), 0xC0A060u) << "with the product logo";
        // The prompt pulses -255 .. 420 in 23 steps, then back.
        std::vector<int> pulse;
        for (int i = 0; i < 24; ++i) {
            rig.Frames(1);
            pulse.push_back(rig.scene->GetPulse());
        }
        EXPECT_EQ(pulse[0], -225);
        EXPECT_EQ(pulse[21], 405);
        EXPECT_EQ(pulse[22], 420);
        EXPECT_EQ(pulse[23], 390) << "the way back";
        rig.ForgetSounds();
        rig.ClickAt(5, 5);
        EXPECT_TRUE(rig.scene->IsLeaving());
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{0});
        EXPECT_TRUE(rig.Mouse()->IsGuard());
    });
}

}  // namespace
