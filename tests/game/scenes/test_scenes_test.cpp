/*
 * Runs the sample scene and the talk test scene on scripted clicks and keys and checks their state
 * and what they draw. Drawing is checked in two ways: by filling the target with one known colour
 * and counting the pixels that changed, or by reading back the calls a recording surface received.
 * The talk tests put their files into a scratch folder before the scene starts, because the
 * scene's picture and layout are checked right after the start. The sizes and character counts
 * expected here follow from the texts and the number of clicks in each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/sample_scene.h"
#include "game/scenes/scene_table.h"
#include "game/scenes/talk_test_scene.h"
#include "graphics/surface_info.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/scenes/scene_harness.h"
#include "tests/game/shell/gui_test_support.h"
#include "tests/graphics/jpeg_fixture.h"

namespace {

const std::vector<std::uint8_t>& kTalkJpeg = kTwoColourJpeg;

// The colour the target is filled with before a draw; a pixel that no longer has it was drawn on.
constexpr std::uint32_t kPaper = 0x123456;

// The colour has to be set first, as Clear fills with the current one; the null rectangle means
// the whole surface.
void Fill(CPlane& plane, std::uint32_t colour) {
    plane->SetFillColor(colour);
    plane->Clear(nullptr);
}

// Pixels inside the rectangle that differ from the colour.
int ChangedPixels(CPlane& plane, const Rect& r, std::uint32_t colour) {
    // The right and bottom edges are left out, so Rect{0, 0, 640, 480} covers 640 x 480 pixels,
    // and an empty rectangle gives 0.
    int changed = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t p = 0;
            plane->GetSurfaceInfo()->ReadPixel(x, y, &p);
            // The top byte is masked off, so only the red, green and blue parts are compared; the
            // colour passed in must therefore have a zero top byte.
            changed += (p & 0xFFFFFF) != colour;
        }
    return changed;
}

class TestScenes : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameScenes(); }
};

// Clicks past the largest size to see the wrap, then checks the texts and styles of the three
// samples.
TEST_F(TestScenes, SampleSizeStepsOnEachClickAndWrapsAfter25) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CSampleScene>(0);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetSize(), 0);
        game.Frame();
        EXPECT_EQ(scene->GetSize(), 0) << "no click, no step";
        std::vector<int> sizes;
        // 27 clicks from size 0 give 1 to 25, then 0 on the 26th and 1 on the 27th, so the step
        // after the wrap is covered too.
        for (int i = 0; i < 27; ++i) {
            game.Click();
            sizes.push_back(scene->GetSize());
        }
        std::vector<int> expected;
        for (int s = 1; s <= 25; ++s) expected.push_back(s);
        expected.push_back(0);
        expected.push_back(1);
        EXPECT_EQ(sizes, expected);
        EXPECT_EQ(scene->GetSample(0)->font.GetText(), "サンプルです");
        EXPECT_EQ(scene->GetSample(1)->font.GetText(), "サンプル２です");
        EXPECT_EQ(scene->GetSample(2)->font.GetText(), "サンプル３です");
        EXPECT_EQ(scene->GetSample(0)->font.GetShadowColor(), CFont::kNoColor);
        EXPECT_EQ(scene->GetSample(1)->font.GetColor(), 0xFFFFFFu);
        EXPECT_EQ(scene->GetSample(1)->GetStyle(), CTextSurface::kAntialias2x);
        EXPECT_EQ(scene->GetSample(2)->GetStyle(), CTextSurface::kAntialias4x);
        EXPECT_FALSE(game.control->IsEnd()) << "the scene never leaves";
    });
}

// Uses the filled target to show both that nothing is drawn before a click and that a draw leaves
// the pixels around the text alone.
TEST_F(TestScenes, SampleDrawsOnlyAfterAClickAndNeverClears) {
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CSampleScene>(0);
        ASSERT_NE(scene, nullptr);
        Fill(game.target, kPaper);
        game.Frame();
        const Rect whole{0, 0, 640, 480};
        EXPECT_EQ(ChangedPixels(game.target, whole, kPaper), 0) << "no text yet, and no clear";
        for (int i = 0; i < 20; ++i) game.Click();
        ASSERT_EQ(scene->GetSize(), 20);
        // Filled again, because the frames run by the clicks may have drawn already; what differs
        // afterwards comes from the single OnDraw below.
        Fill(game.target, kPaper);
        scene->OnDraw(&game.target);
        for (int line = 0; line < 3; ++line) {
            // A band 30 pixels high for each sample, 50 apart: y 100 to 130, 150 to 180 and 200 to
            // 230.
            const Rect at{100, 100 + 50 * line, 400, 130 + 50 * line};
            EXPECT_GT(ChangedPixels(game.target, at, kPaper), 20) << line;
        }
        // The strips above y 95 and from y 260 down lie clear of the three bands, so a clear or a
        // stray draw would show up there.
        EXPECT_EQ(ChangedPixels(game.target, Rect{0, 0, 640, 95}, kPaper), 0) << "the rest stays as it was";
        EXPECT_EQ(ChangedPixels(game.target, Rect{0, 260, 640, 480}, kPaper), 0);
    });
}

// "data/out.html" with two messages.
const char kTalkText[] = "最初のメッセージです。<HR>二番目のメッセージです。<HR>";

// Both keys must leave the layout at the first message, which is checked through the text position
// and the number of glyphs.
TEST_F(TestScenes, TalkKeysLayOutTheFirstMessageAgainAndNeverAdvance) {
    ScratchFolder folder;
    folder.Put("data/out.html", kTalkText);
    folder.Put("data/Talk.jpg", std::string(kTalkJpeg.begin(), kTalkJpeg.end()));
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CTalkTestScene>(36);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->HasPicture());
        CScenarioTextRenderer* text = scene->GetText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(scene->GetLastLayout(), 0);
        EXPECT_EQ(text->committed.width, 480);
        EXPECT_EQ(text->committed.baseSize, 25);
        EXPECT_EQ(text->committed.minLineHeight, 27);
        EXPECT_EQ(text->committed.shadowColor, 0x808080u);
        // Kept from the first layout, to be compared after each key.
        const int start = text->committed.GetPosition();
        const std::size_t glyphs = text->glyphBoxes.size();
        // Eleven characters stand before the first <HR>. The second message has twelve, so moving
        // on to it would change the count.
        EXPECT_EQ(glyphs, 11u) << "the first message's characters";

        for (int key : {0x39 /* space: lay out again */, 0x1C /* Enter: back to the start */}) {
            SCOPED_TRACE(key);
            platform::script::PressKey(key, true);
            game.Frame();
            // Released for a frame, so that each key is pressed once and is up again before the
            // next one.
            platform::script::PressKey(key, false);
            game.Frame();
            EXPECT_EQ(text->committed.GetPosition(), start);
            EXPECT_EQ(text->glyphBoxes.size(), glyphs);
        }
        EXPECT_FALSE(game.control->IsEnd());

        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        scene->OnDraw(&target);
        // The picture comes first and the text second, so the text lies on top.
        ASSERT_EQ(surface->calls.size(), 2u);
        EXPECT_EQ(surface->calls[0].op, 1u);
        EXPECT_EQ(surface->calls[0].rect.left, 0);
        EXPECT_EQ(surface->calls[0].source->width, 16);
        EXPECT_EQ(surface->calls[1].op, 13u);
        // Only the low byte of the value is compared; the other bits are left open.
        EXPECT_EQ(surface->calls[1].value & 0xFF, 255u);
        EXPECT_EQ(surface->calls[1].rect.left, 128);
        EXPECT_EQ(surface->calls[1].rect.top, 376);
        EXPECT_GT(surface->calls[1].source->width, 100);
    });
}

// With neither file there, the scene must still start, take both keys and draw without touching
// the target.
TEST_F(TestScenes, TalkWithoutItsFilesRunsAndDrawsNothingOfThem) {
    ScratchFolder folder;  // an empty base folder
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CTalkTestScene>(36);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->HasPicture());
        EXPECT_NE(scene->GetLastLayout(), 0) << "the empty text ends at once";
        // The same two keys as in the test above, here with no text to lay out again.
        for (int key : {0x39, 0x1C}) {
            platform::script::PressKey(key, true);
            game.Frame();
            platform::script::PressKey(key, false);
            game.Frame();
        }
        Fill(game.target, kPaper);
        scene->OnDraw(&game.target);
        EXPECT_EQ(ChangedPixels(game.target, Rect{0, 0, 640, 480}, kPaper), 0);
    });
}

// The text file has no <HR>, so nothing but its length can end the message.
TEST_F(TestScenes, TalkTextWithoutClosingZeroIsReadOnlyToItsEnd) {
    // No message end at all: the layout stops at the file's last byte.
    ScratchFolder folder;
    folder.Put("data/out.html", "終わりのない文");
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CTalkTestScene>(36);
        ASSERT_NE(scene, nullptr);
        // The file holds seven characters. More glyphs would mean that the layout read past the
        // end, fewer that it stopped early.
        EXPECT_EQ(scene->GetText()->glyphBoxes.size(), 7u);
    });
}

}  // namespace
