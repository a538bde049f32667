/*
 * Checks the list of pop-up pictures and texts that CScriptSub keeps, and how it is drawn.
 * AddPicture and AddText append an item with a level that Update moves towards its end; Close
 * turns that level round, and a later Update removes the item once it is back at its start. Draw
 * reads the level to choose between nothing, a plain blit and a transition effect. The drawing
 * tests watch both outlets, a recording surface for the plain blits and a recording effect in the
 * shared transition registry.
 */
#include "game/engine/popup_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/plane_loader.h"
#include "game/shell/text_loader.h"
#include "game/transitions/trans_blt.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

std::vector<int> IndicesOf(const CScriptSub& window) {
    std::vector<int> out;
    for (const smart_ptr<CPopupItem>& item : window.GetItems()) out.push_back(item->index);
    return out;
}

std::vector<int> LevelsOf(const CScriptSub& window) {
    std::vector<int> out;
    for (const smart_ptr<CPopupItem>& item : window.GetItems()) out.push_back(item->level.current);
    return out;
}

TEST(PopupWindowTest, ANewItemOpensAtTheStartOfItsLevelAtTheEndOfTheList) {
    CScriptSub window;
    EXPECT_EQ(window.GetCapacity(), 16);
    EXPECT_TRUE(window.GetItems().empty());
    // The arguments are index, x, y, effect, then the level's start, end and step. The text below
    // therefore opens at level 16 and climbs to 200 by 4.
    window.AddPicture(3, 10, 20, 54, 0, 255, 8);
    window.AddText(5, 30, 40, 7, 16, 200, 4);
    ASSERT_EQ(window.GetItems().size(), 2u);
    const CPopupItem& picture = *window.GetItems().front();
    const CPopupItem& text = *window.GetItems().back();
    EXPECT_EQ(picture.owner, &window);
    EXPECT_EQ(picture.kind, CPopupItem::kPicture);
    EXPECT_EQ(text.kind, CPopupItem::kText);
    EXPECT_EQ((std::vector<int>{picture.index, picture.x, picture.y, picture.effect}),
              (std::vector<int>{3, 10, 20, 54}));
    EXPECT_EQ((std::vector<int>{text.index, text.x, text.y, text.effect}), (std::vector<int>{5, 30, 40, 7}));
    EXPECT_EQ((std::vector<int>{text.level.current, text.level.start, text.level.end, text.level.step}),
              (std::vector<int>{16, 16, 200, 4}));
    EXPECT_FALSE(picture.closing);
    EXPECT_FALSE(text.closing);
}

TEST(PopupWindowTest, TheSeventeenthItemDropsTheOldest) {
    CScriptSub window;
    // Indices 0 to 16 make 17 items for 16 places, so 0 goes and 1 to 16 stay. Pictures and texts
    // share the limit: the text added below pushes out picture 1.
    for (int i = 0; i < 17; ++i) window.AddPicture(i, 0, 0, 54, 0, 255, 8);
    std::vector<int> expected;
    for (int i = 1; i < 17; ++i) expected.push_back(i);
    EXPECT_EQ(IndicesOf(window), expected);
    window.AddText(40, 0, 0, 54, 0, 255, 8);
    EXPECT_EQ(window.GetItems().size(), 16u);
    EXPECT_EQ(window.GetItems().front()->index, 2);
    EXPECT_EQ(window.GetItems().back()->index, 40);
}

TEST(PopupWindowTest, CloseFindsTheOldestOpenItemOfThatIndexAndKind) {
    CScriptSub window;
    window.AddPicture(1, 0, 0, 54, 0, 255, 8);
    window.AddText(2, 0, 0, 54, 0, 255, 8);
    window.AddText(1, 0, 0, 54, 0, 255, 8);
    window.AddText(1, 0, 0, 54, 0, 255, 8);

    // Close gives 1 when no open item matches both index and kind, and 0 when it has started one
    // closing. Its third argument replaces the item's effect, but only on a match, which the loop
    // below checks.
    EXPECT_EQ(window.Close(9, CPopupItem::kPicture, 3), 1);  // nothing open under that index
    EXPECT_EQ(window.Close(2, CPopupItem::kPicture, 3), 1);  // open only as text
    for (const smart_ptr<CPopupItem>& item : window.GetItems()) {
        EXPECT_FALSE(item->closing);
        EXPECT_FALSE(item->level.down);
        EXPECT_EQ(item->effect, 54);
    }

    EXPECT_EQ(window.Close(1, CPopupItem::kText, 12), 0);
    // Plain pointers are enough here, as Close only marks an item and leaves it in the list. The
    // order is picture 1, text 2, text 1, text 1, so entries 2 and 3 are the candidates.
    std::vector<const CPopupItem*> items;
    for (const smart_ptr<CPopupItem>& item : window.GetItems()) items.push_back(item.get());
    EXPECT_FALSE(items[0]->closing);  // the picture of the same index
    EXPECT_TRUE(items[2]->closing);
    EXPECT_TRUE(items[2]->level.down);
    EXPECT_EQ(items[2]->effect, 12);
    EXPECT_FALSE(items[3]->closing);
    // A second close reaches the second item instead of the one already going.
    EXPECT_EQ(window.Close(1, CPopupItem::kText, 13), 0);
    EXPECT_EQ(items[2]->effect, 12);
    EXPECT_TRUE(items[3]->closing);
    // Both texts of index 1 are closing by now, so nothing open is left to match.
    EXPECT_EQ(window.Close(1, CPopupItem::kText, 14), 1);
}

TEST(PopupWindowTest, LevelsRiseToTheirEndAndAClosedItemGoesOnceBelowOne) {
    CScriptSub window;
    window.AddPicture(0, 0, 0, 54, 0, 255, 64);
    window.AddText(1, 0, 0, 54, 0, 255, 100);
    window.Update(nullptr);
    EXPECT_EQ(LevelsOf(window), (std::vector<int>{64, 100}));
    // Five updates in all would add up to 320 and 500; both levels are held at 255.
    for (int i = 0; i < 4; ++i) window.Update(nullptr);
    EXPECT_EQ(LevelsOf(window), (std::vector<int>{255, 255}));  // held at the end

    ASSERT_EQ(window.Close(0, CPopupItem::kPicture, 54), 0);
    // The way down uses the same step of 64. The last step would give 63 - 64 = -1 and is held at
    // the start, 0; the item is still listed after that update.
    const int falling[] = {191, 127, 63, 0};
    for (int v : falling) {
        window.Update(nullptr);
        ASSERT_EQ(window.GetItems().size(), 2u);
        EXPECT_EQ(window.GetItems().front()->level.current, v);
    }
    window.Update(nullptr);  // the first update that finds it below 1
    EXPECT_EQ(IndicesOf(window), (std::vector<int>{1}));
    EXPECT_EQ(LevelsOf(window), (std::vector<int>{255}));
}

TEST(PopupWindowTest, OnlyClosedItemsAreRemovedAndClearRemovesAll) {
    CScriptSub window;
    window.AddPicture(0, 0, 0, 54, 0, 255, 0);  // a step of 0 never moves: stays at 0
    window.AddPicture(1, 0, 0, 54, 0, 255, 8);
    window.AddPicture(2, 0, 0, 54, 0, 255, 8);
    // Items 0 and 2 are both at level 0 at this point. Only the closed one may go, so the level
    // alone does not decide the removal.
    ASSERT_EQ(window.Close(2, CPopupItem::kPicture, 54), 0);  // closed at once, level 0
    window.Update(nullptr);
    EXPECT_EQ(IndicesOf(window), (std::vector<int>{0, 1}));
    window.Update(nullptr);
    EXPECT_EQ(IndicesOf(window), (std::vector<int>{0, 1}));

    // A level that closes to a start above 0 still ends.
    window.AddText(3, 0, 0, 54, 100, 255, 200);
    window.Update(nullptr);
    ASSERT_EQ(window.Close(3, CPopupItem::kText, 54), 0);
    window.Update(nullptr);
    // 255 - 200 = 55 is held at the start, 100. The next update removes the item although its
    // level never came below 1.
    EXPECT_EQ(window.GetItems().back()->level.current, 100);
    window.Update(nullptr);
    EXPECT_EQ(IndicesOf(window), (std::vector<int>{0, 1}));

    window.Clear();
    EXPECT_TRUE(window.GetItems().empty());
    window.Update(nullptr);
}

// Records the calls of the registered effect -1.
class RecordingEffect : public CTransEffect {
public:
    // The pointers are kept for comparing only; the record owns none of the surfaces nor the clip.
    struct Call {
        CSurface* dst;
        CSurface* src;
        int x, y, phase, mode, alpha;
        const Rect* clip;
    };
    // Draws nothing and reports 0, so whatever goes through the effect leaves no trace on the
    // recording surface.
    int Blt(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) override {
        calls.push_back({dst, src, x, y, phase, mode, alpha, clip});
        return 0;
    }
    std::vector<Call> calls;
};

class PopupDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {2, 3, 4})), 0);
        const std::string list = "一行目\r\n二行目\r\n";
        folder.Write("texts.txt", Bytes(list.begin(), list.end()));
        texts = MakeSmart<CTextLoader>(&bound.screen);
        ASSERT_EQ(texts->Set(folder.System("texts.txt")), 0);
        window.SetPictureList(pictures);
        window.SetTextList(texts);
        target = RecordingPlane(recorder);
        // The registry entry holds the effect; this plain pointer is for reading its calls and is
        // good until TearDown takes the entry out.
        effect = new RecordingEffect;
        CTransBlt::Registry().push_back(smart_ptr<CTransEffect>(effect, true));
    }
    // The registry is reached without an object and so outlasts the test. The last entry is taken
    // to be the one SetUp added, so a test must not leave another behind it.
    void TearDown() override { CTransBlt::Registry().pop_back(); }

    // Opens an item already at level v (from v to 255 by 1).
    void OpenAt(int kind, int index, int x, int y, int v) {
        // A new item's level equals its start, so the tests can draw at exactly v without an
        // update in between.
        if (kind == CPopupItem::kText)
            window.AddText(index, x, y, kEffect, v, 255, 1);
        else
            window.AddPicture(index, x, y, kEffect, v, 255, 1);
    }

    static constexpr int kEffect = -1;  // the recording effect
    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    smart_ptr<CTextLoader> texts;
    CScriptSub window;
    RecordingSurface* recorder = nullptr;
    CPlane target{smart_ptr<CSurface>{}};
    RecordingEffect* effect = nullptr;
};

TEST_F(PopupDrawTest, FullLevelsDrawPlainlyAndOthersThroughTheirEffect) {
    OpenAt(CPopupItem::kPicture, 1, 10, 20, 255);
    OpenAt(CPopupItem::kPicture, 2, 30, 40, 128);
    OpenAt(CPopupItem::kText, 0, 50, 60, 255);
    OpenAt(CPopupItem::kText, 1, 70, 80, 1);
    OpenAt(CPopupItem::kPicture, 0, 0, 0, 0);  // nothing at 0
    window.Draw(target.get());

    // The surfaces the lists hand out, for telling by address which entry each draw used.
    CSurface* picture1 = pictures->GetPlane(1).get();
    CSurface* picture2 = pictures->GetPlane(2).get();
    CSurface* text0 = texts->GetWithReload(0);
    CSurface* text1 = texts->GetWithReload(1);
    ASSERT_EQ(recorder->calls.size(), 2u);
    // Oldest first: the plain blits keep their order among themselves.
    EXPECT_EQ(recorder->calls[0].source, picture1->GetSurfaceInfo());
    EXPECT_EQ(recorder->calls[0].op, 1u);  // no alpha in the picture: colour key
    EXPECT_EQ(recorder->calls[0].rect.left, 10);
    EXPECT_EQ(recorder->calls[0].rect.top, 20);
    EXPECT_EQ(recorder->calls[1].source, text0->GetSurfaceInfo());
    ASSERT_GE(text0->GetSurfaceType(), Argb565);  // anti-aliased text carries alpha
    EXPECT_EQ(recorder->calls[1].op, 10u);
    EXPECT_EQ(recorder->calls[1].rect.left, 50);
    EXPECT_EQ(recorder->calls[1].rect.top, 60);

    ASSERT_EQ(effect->calls.size(), 2u);
    const RecordingEffect::Call& p = effect->calls[0];
    EXPECT_EQ(p.dst, target.get());
    EXPECT_EQ(p.src, picture2);
    // The level arrives as the phase while alpha stays at 255. The mode differs by kind: 3 for
    // this picture, 1 for the text below.
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.phase, p.mode, p.alpha}), (std::vector<int>{30, 40, 128, 3, 255}));
    EXPECT_EQ(p.clip, nullptr);
    const RecordingEffect::Call& t = effect->calls[1];
    EXPECT_EQ(t.src, text1);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.phase, t.mode, t.alpha}), (std::vector<int>{70, 80, 1, 1, 255}));
}

TEST_F(PopupDrawTest, AClosingItemFadesThroughItsClosingEffect) {
    window.AddPicture(0, 0, 0, 54, 0, 255, 255);
    window.Update(nullptr);
    ASSERT_EQ(window.Close(0, CPopupItem::kPicture, kEffect), 0);
    // One update raised the level to 255 with a step of 255, and closing with that step would drop
    // it straight to 0. A step of 100 stops at 155, which must reach the closing effect and not
    // the opening one, 54.
    window.GetItems().front()->level.step = 100;
    window.Update(nullptr);
    window.Draw(target.get());
    EXPECT_TRUE(recorder->calls.empty());
    ASSERT_EQ(effect->calls.size(), 1u);
    EXPECT_EQ(effect->calls[0].phase, 155);
}

TEST_F(PopupDrawTest, EntriesTheListsLackAreSkipped) {
    // Indices past the end and below 0 are each tried at level 255 and at 128, so the plain blit
    // and the effect path both meet a missing entry.
    OpenAt(CPopupItem::kPicture, 3, 0, 0, 255);  // the list holds 0..2
    OpenAt(CPopupItem::kPicture, -1, 0, 0, 128);
    OpenAt(CPopupItem::kText, 2, 0, 0, 255);
    OpenAt(CPopupItem::kText, -5, 0, 0, 128);
    OpenAt(CPopupItem::kPicture, 0, 5, 6, 255);  // still drawn after them
    window.Draw(target.get());
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].rect.left, 5);
    EXPECT_TRUE(effect->calls.empty());

    CScriptSub bare;  // no lists handed over yet
    bare.AddPicture(0, 0, 0, kEffect, 255, 255, 1);
    bare.AddText(0, 0, 0, kEffect, 128, 255, 1);
    recorder->calls.clear();
    bare.Draw(target.get());
    bare.Draw(nullptr);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(effect->calls.empty());
}

}  // namespace
