// The story picture on pixels: a background change run frame by frame, its
// clip from system flag 115, the darkening of effect 54, the standing
// characters at their centres and in their order, the cross-fade of a slot,
// the effect slots' steps, the name plate and the message text, and the pages
// of a message with lines of larger text.

#include <gtest/gtest.h>

#include <string>

#include "game/engine/scenario_state.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/text_loader.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

using F = StoryEngineFixture;

constexpr std::uint32_t kMarker = 0x123456;

class StoryDrawingTest : public ::testing::Test {
protected:
    StoryDrawingTest() {
        target->CreateSurface(640, 480, Xrgb8888);
        Fill(kMarker);
    }
    void Fill(std::uint32_t rgb) {
        target->SetFillColor(rgb);
        target->Clear(nullptr);
    }
    std::uint32_t At(int x, int y) {
        std::uint32_t pixel = 0;
        target->GetSurfaceInfo()->ReadPixel(x, y, &pixel);
        return pixel & 0xFFFFFF;
    }
    // Pixels of the rectangle that are not the colour.
    int NotColour(const Rect& r, std::uint32_t rgb) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) != rgb;
        return n;
    }
    void Frame() {
        f.engine.UpdateBackground(&target);
        f.engine.UpdateStandCharacters(&target);
        f.engine.DrawBackground(&target, 1);
        f.engine.DrawStandCharacters(&target, 1);
    }

    F f;
    CPlane target;
};

TEST_F(StoryDrawingTest, ABackgroundChangeGrowsOverSixteenFramesInsideTheStoryArea) {
    const std::uint32_t red = F::kBackgrounds[1];
    const std::uint32_t green = F::kBackgrounds[2];
    ASSERT_EQ(f.Run("<BGCG 1>a<HR>"), MessageStep::kShown);
    f.engine.DrawBackground(&target);
    EXPECT_EQ(At(320, 200), red);
    ASSERT_EQ(f.Run("<BGCG 2, 12>b<HR>"), MessageStep::kShown);
    f.engine.DrawBackground(&target);
    EXPECT_EQ(At(320, 200), red) << "phase 0 shows the old picture";

    int greenBefore = 0;
    for (int frame = 1; frame <= 16; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        EXPECT_EQ(Probe(f.engine).bgFade.current, 16 * frame);
        const int green_ = 640 * 359 - NotColour(Rect{0, 8, 640, 367}, green);
        EXPECT_GE(green_, greenBefore);
        greenBefore = green_;
        if (frame < 16) {
            EXPECT_EQ(At(2, 10), red) << "the square from the centre reaches the corner last";
        }
        if (frame >= 8) {
            EXPECT_EQ(At(320, 187), green);
        }
    }
    EXPECT_EQ(NotColour(Rect{0, 8, 640, 367}, green), 0);
    // Outside the story area nothing was drawn.
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 8}, kMarker), 0);
    EXPECT_EQ(NotColour(Rect{0, 367, 640, 480}, kMarker), 0);
    Frame();
    EXPECT_EQ(Probe(f.engine).bgFade.current, 256);

    // With the full-screen picture the whole target is drawn.
    f.vars->SetFlag(115, 1);
    f.engine.DrawBackground(&target);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, green), 0);
}

TEST_F(StoryDrawingTest, NoBackgroundOrAnUnknownOneClearsToBlack) {
    f.engine.DrawBackground(&target);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
    Fill(kMarker);
    Probe(f.engine).bgNumber = 7;
    Probe(f.engine).previousBg = -5;
    Probe(f.engine).bgFade.current = 0;
    f.engine.DrawBackground(&target);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
}

TEST_F(StoryDrawingTest, Effect54OnBackground0DarkensWhatIsThereThenClearsIt) {
    ASSERT_EQ(f.Run("<BGCG 1>a<HR>"), MessageStep::kShown);
    ASSERT_EQ(f.Run("<BGCG 0, 54>b<HR>"), MessageStep::kShown);
    for (int frame = 1; frame <= 15; ++frame) {
        Frame();
        const int v = 16 * frame;
        // The old picture is drawn again and darkened by the phase, each
        // channel held at 0; the strips outside the story area darken too.
        EXPECT_EQ(At(320, 200), static_cast<std::uint32_t>(std::max(0xC0 - v, 0)) << 16) << frame;
        // Outside the story area nothing is drawn again: the darkening adds
        // up there from frame to frame.
        const int total = 16 * frame * (frame + 1) / 2;
        const auto channel = [&](int c) { return static_cast<std::uint32_t>(std::max(c - total, 0)); };
        EXPECT_EQ(At(320, 2), channel(0x12) << 16 | channel(0x34) << 8 | channel(0x56)) << frame;
    }
    Frame();
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
}

// Going back to a state (back to the last choice, loading a game) changes
// the picture with effect 54; on background 0 that is still a transition to
// its picture, not the darkening a script asks for with the same number.
TEST_F(StoryDrawingTest, ARestoredBackground0ComesBackWithItsTransition) {
    const std::uint32_t grey = F::kBackgrounds[0];
    const std::uint32_t green = F::kBackgrounds[2];
    const std::string story = "<BGCG 0>a<HR><BGCG 2>b<HR>";
    f.folder.Write("story.html", Bytes(story.begin(), story.end()));
    Probe(f.engine).startScene = f.folder.System("story.html");
    ASSERT_EQ(f.engine.StartScenario(""), MessageStep::kShown);
    Probe(f.engine).scenarioPath.clear();  // the record names no file: the start scene
    const smart_ptr<CScenarioState> onBackground0 = f.engine.CaptureState();
    ASSERT_EQ(onBackground0->bgNumber, 0);
    ASSERT_EQ(f.engine.AdvanceMessage(false), MessageStep::kShown);
    Frame();
    ASSERT_EQ(At(320, 200), green);

    ASSERT_EQ(f.engine.RestoreState(onBackground0, false, true), RestoreResult::kRestored);
    for (int frame = 1; frame <= 17; ++frame) {
        Frame();
        EXPECT_NE(At(320, 200), 0u) << "frame " << frame << " of the transition is black";
    }
    EXPECT_EQ(NotColour(Rect{0, 8, 640, 367}, grey), 0);

    // A script's effect 54 on background 0 darkens again.
    ASSERT_EQ(f.Run("<BGCG 0, 54>c<HR>"), MessageStep::kShown);
    for (int frame = 1; frame <= 17; ++frame) Frame();
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
}

TEST_F(StoryDrawingTest, CharactersStandAtTheirSlotCentresTheLatestOnTop) {
    f.vars->SetFlag(115, 1);
    Fill(0);
    // Slot 0 (centre 160: x 10..310) and slot 2 (centre 480: x 330..630),
    // then slot 1 (centre 320: x 170..470) over both.
    ASSERT_EQ(f.Run("<StandCharaIn 0, 0><StandCharaIn 1, 2>a<HR>"), MessageStep::kShown);
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(At(11, 100), F::kCharacters[0]);
    EXPECT_EQ(At(309, 100), F::kCharacters[0]);
    EXPECT_EQ(At(10, 100), 0u) << "the key column";
    EXPECT_EQ(At(331, 100), F::kCharacters[1]);
    EXPECT_EQ(At(629, 100), F::kCharacters[1]);
    EXPECT_EQ(At(630, 100), 0u);
    EXPECT_EQ(At(100, 200), 0u) << "below the picture";

    ASSERT_EQ(f.Run("<StandCharaIn 2, 1>b<HR>"), MessageStep::kShown);
    EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{1, 2, 0}));
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(At(250, 100), F::kCharacters[2]) << "slot 1 over slot 0";
    EXPECT_EQ(At(400, 100), F::kCharacters[2]) << "slot 1 over slot 2";
    EXPECT_EQ(At(11, 100), F::kCharacters[0]);

    // Slot 0 entered again trades places with the first entry: slot 0 is
    // drawn on top, and slot 2 now over slot 1.
    ASSERT_EQ(f.Run("<StandCharaIn 0, 0>c<HR>"), MessageStep::kShown);
    EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{0, 2, 1}));
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(At(250, 100), F::kCharacters[0]);
    EXPECT_EQ(At(400, 100), F::kCharacters[1]);
}

TEST_F(StoryDrawingTest, CharactersAreClippedToTheStoryAreaAndLeaveWithTheirEffect) {
    Fill(0);
    ASSERT_EQ(f.Run("<StandCharaIn 1, 1>a<HR>"), MessageStep::kShown);
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(At(320, 7), 0u);
    EXPECT_EQ(At(320, 8), F::kCharacters[1]);

    ASSERT_EQ(f.Run("<StandCharaOut 1, 12>b<HR>"), MessageStep::kShown);
    for (int frame = 1; frame < 16; ++frame) {
        Frame();
        EXPECT_EQ(f.engine.GetCharacterId(1), 1) << frame;
    }
    EXPECT_EQ(Probe(f.engine).charaFade[1].current, 16);
    Fill(0);
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(At(320, 100), F::kCharacters[1]) << "a small square is left at the centre";
    EXPECT_EQ(At(180, 100), 0u);
    f.engine.UpdateStandCharacters(&target);
    EXPECT_EQ(f.engine.GetCharacterId(1), -1);
    Fill(0);
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);

    // A flag 115 outside 0 and 1 draws no character.
    ASSERT_EQ(f.Run("<StandCharaIn 1, 1>c<HR>"), MessageStep::kShown);
    f.vars->SetFlag(115, 2);
    f.engine.DrawStandCharacters(&target);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
}

TEST_F(StoryDrawingTest, AChangedCharacterCrossFadesAndTheLevelNeverWraps) {
    Fill(0);
    ASSERT_EQ(f.Run("<StandCharaIn 0, 1>a<HR>"), MessageStep::kShown);
    ASSERT_EQ(f.Run("<StandCharaIn 2, 1, 12>b<HR>"), MessageStep::kShown);
    for (int frame = 1; frame <= 8; ++frame) f.engine.UpdateStandCharacters(&target);
    f.engine.DrawStandCharacters(&target);
    const std::uint32_t mid = At(320, 100);
    EXPECT_NE(mid, F::kCharacters[0]);
    EXPECT_NE(mid, F::kCharacters[2]);
    // At 256 the change is over: the new character alone, not the old one
    // for a frame.
    Probe(f.engine).charaFade[1].current = 256;
    f.engine.DrawStandCharacters(&target);
    const std::uint32_t end = At(320, 100);
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(int(end >> shift & 0xFF), int(F::kCharacters[2] >> shift & 0xFF), 4) << std::hex << end;
    }
    f.engine.UpdateStandCharacters(&target);
    EXPECT_EQ(Probe(f.engine).previousChara[1], -1);
}

TEST_F(StoryDrawingTest, TheScreenShakeStepsTwentySixTimesThenGoes) {
    ASSERT_EQ(f.Run("<EFFECTON 0>a<HR>"), MessageStep::kShown);
    for (int step = 1; step <= 25; ++step) {
        f.engine.StepEffects(&target, 8);
        ASSERT_TRUE(Probe(f.engine).effectSlots[8].visible) << step;
        EXPECT_EQ(Probe(f.engine).effectSlots[8].alpha.current, 10 * step);
    }
    f.engine.StepEffects(&target, 0);
    EXPECT_EQ(Probe(f.engine).effectSlots[8].alpha.current, 250) << "slots 0..7 only";
    f.engine.StepEffects(&target, 8);
    EXPECT_FALSE(Probe(f.engine).effectSlots[8].visible);
    EXPECT_FALSE(Probe(f.engine).effects[8]);
}

TEST_F(StoryDrawingTest, TheShakeMovesThePictureWhileItRuns) {
    f.vars->SetFlag(115, 1);
    ASSERT_EQ(f.Run("<BGCG 1><StandCharaIn 0, 1>a<HR>"), MessageStep::kShown);
    auto draw = [&] {
        Fill(0);
        f.engine.DrawBackground(&target);
        f.engine.DrawStandCharacters(&target);
        f.engine.DrawEffects(&target, 8);
    };
    // Pixels on both sides of the character's left and bottom edges.
    const int probes[4][2] = {{168, 100}, {172, 100}, {320, 197}, {320, 203}};
    auto probe = [&] {
        std::vector<std::uint32_t> seen;
        for (const auto& p : probes) seen.push_back(At(p[0], p[1]));
        return seen;
    };
    draw();
    const std::vector<std::uint32_t> still = probe();
    ASSERT_EQ(still, (std::vector<std::uint32_t>{F::kBackgrounds[1], F::kCharacters[0], F::kCharacters[0],
                                                 F::kBackgrounds[1]}));
    ASSERT_EQ(f.Run("<EFFECTON 0>b<HR>"), MessageStep::kShown);
    int moved = 0;
    for (int frame = 0; frame < 8; ++frame) {
        draw();
        moved += probe() != still;
    }
    EXPECT_GT(moved, 0);
    // Switched off, the picture stays put.
    Probe(f.engine).effectSlots[8].visible = false;
    draw();
    EXPECT_EQ(probe(), still);
}

TEST_F(StoryDrawingTest, TheNamePlateIsDrawnAtItsPlaceAndOnlyForAnEntryOfItsList) {
    f.folder.Write("names.txt", Bytes{'H', 'a', 'r', 'u', 'k', 'a', '\r', '\n', 'K', 'a', 'n', 'a', '\r', '\n'});
    smart_ptr<CTextLoader> names;
    names = MakeSmart<CTextLoader>(&f.bound.screen);
    ASSERT_EQ(names->Set(f.folder.System("names.txt")), 0);
    f.engine.SetNamePlateList(names);
    Probe(f.engine).namePlateX = 40;
    Probe(f.engine).namePlateY = 320;
    Fill(0);
    for (int n : {-1, 2, -3}) f.engine.DrawNamePlate(&target, n);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), 0);
    f.engine.DrawNamePlate(&target, 1);
    int w = 0, h = 0;
    names->GetWithReload(1)->GetSize(&w, &h);
    ASSERT_GT(w, 0);
    const Rect plate{40, 320, 40 + w, 320 + h};
    EXPECT_GT(NotColour(plate, 0), 10);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), NotColour(plate, 0));
}

TEST_F(StoryDrawingTest, TheMessageTextIsDrawnAtTheMessagePlaceWholeOrGlyphByGlyph) {
    auto* renderer = new CScenarioTextRenderer;
    renderer->SetScreen(&f.bound.screen);
    f.engine.SetTextObject(smart_ptr<CHtmlText>(renderer, true));
    f.engine.SetMessagePos(40, 360);
    std::string text = "あい<HR>";
    renderer->committed.SetText(text.c_str());
    ASSERT_EQ(f.engine.RunNextMessage(), MessageStep::kShown);
    ASSERT_EQ(renderer->glyphBoxes.size(), 2u);
    const Rect first = renderer->glyphBoxes[0];
    const Rect second = renderer->glyphBoxes[1];
    auto onScreen = [](const Rect& box) {
        return Rect{40 + box.left, 360 + box.top, 40 + box.right, 360 + box.bottom};
    };

    Fill(0);
    f.engine.DrawMessageGlyphs(&target, 1);
    EXPECT_GT(NotColour(onScreen(first), 0), 10);
    EXPECT_EQ(NotColour(onScreen(second), 0), 0);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 480}, 0), NotColour(onScreen(first), 0));

    Fill(0);
    f.engine.DrawMessageGlyphs(&target, 99);
    const int both = NotColour(onScreen(first), 0) + NotColour(onScreen(second), 0);
    EXPECT_GT(NotColour(onScreen(second), 0), 10);
    Fill(0);
    f.engine.DrawMessageText(&target);
    EXPECT_EQ(NotColour(onScreen(first), 0) + NotColour(onScreen(second), 0), both);
    EXPECT_EQ(NotColour(Rect{0, 0, 40, 480}, 0), 0);
    EXPECT_EQ(NotColour(Rect{0, 0, 640, 360}, 0), 0);
}

// A heading of size 1 above three lines, and forty kanji of size 2, in the
// message window of the author's guide (text at 40, 360; 22 pixels, 4 between lines): each page
// drawn on a target taller than the screen shows no ink below the screen's
// last row, every character of the message stands on one page, and the carry
// to the next page is said.
TEST(MessagePagesTest, LargerLinesGoOnTheNextPageWholeInsteadOfBelowTheScreen) {
    const struct {
        const char* file;
        std::string message;
        std::size_t characters;
    } cases[] = {
        {"scenario/heading.html",
         "<P align=\"center\"><FONT size=\"1\">見出し</FONT></P>一行目の文です。<BR>二行目の文です。<BR>"
         "三行目の文です。<HR>",
         3 + 3 * 8},
        {"scenario/kanji.html",
         "<FONT size=\"2\">" +
             std::string("漢字一二三四五六七八九十漢字一二三四五六七八九十漢字一二三四五六七八九十漢字一二") +
             "</FONT><HR>",
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StoryEngineFixture f;
        auto* renderer = new CScenarioTextRenderer;
        renderer->SetScreen(&f.bound.screen);
        f.engine.SetTextObject(smart_ptr<CHtmlText>(renderer, true));
        f.engine.SetMessagePos(40, 360);
        renderer->committed.width = 560;
        renderer->committed.SetFontSize(22);
        renderer->committed.lineSpacing = 4;
        renderer->committed.pitch = 0;
        const std::string file = c.message + "\r\n";
        Probe(f.engine).scenarioPath = c.file;
        Probe(f.engine).SetScenarioText(file);
        renderer->committed.ShareText(f.engine.ShareScenarioText());

        CPlane tall;
        tall->CreateSurface(640, 600, Xrgb8888);
        std::size_t shown = 0;
        int pages = 0;
        testing::internal::CaptureStderr();
        for (bool more = true; more && pages < 8; ++pages) {
            ASSERT_EQ(f.engine.RunNextMessage(), MessageStep::kShown);
            more = renderer->pageCut;
            shown += renderer->glyphBoxes.size();
            tall->SetFillColor(0);
            tall->Clear(nullptr);
            f.engine.DrawMessageText(&tall);
            int below = 0;
            for (int y = 480; y < 600; ++y) {
                for (int x = 0; x < 640; ++x) {
                    std::uint32_t pixel = 0;
                    tall->GetSurfaceInfo()->ReadPixel(x, y, &pixel);
                    below += (pixel & 0xFFFFFF) != 0;
                }
            }
            EXPECT_EQ(below, 0) << "page " << pages << " draws below the screen";
            renderer->committed = renderer->working;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(shown, c.characters) << "characters shown on the pages";
        EXPECT_EQ(said, "morvel: " + std::string(c.file) +
                            ":1: the message is longer than the message window shows; it goes on on the next page (put "
                            "<HR> where a page should end)\n");
    }
}

}  // namespace
