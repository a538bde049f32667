/*
 * Checks how lists of text lines read from a file become surfaces, both in the plain text loader
 * and in the paged HTML view. The tests write their lines into a temporary folder through the
 * fixture, hand the path to Set and examine what the fetch calls return. Style changes come after
 * a first fetch, so that old and new renderings can be told apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/text_loader.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

class TextListTest : public ::testing::Test {
protected:
    // One list entry per line, ended by CR LF, with the bytes of the literals passed on
    // unconverted. The file name is fixed, so a second call in a test writes to the same path.
    std::string WriteList(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        folder.Write("texts.txt", Bytes(text.begin(), text.end()));
        return folder.System("texts.txt");
    }
    // A failed size query gives -1, which cannot pass a check for a width above 0.
    static int Width(CSurface* surface) {
        int w = 0, h = 0;
        return surface->GetSize(&w, &h) == 0 ? w : -1;
    }

    BoundScreen bound;
    TempFolder folder;
};

TEST_F(TextListTest, ColoursArePackedInTheirOwnByteOrders) {
    CTextLoader list(&bound.screen);
    ASSERT_EQ(list.Set(WriteList({"名前"})), 0);
    CTextSurface* plain = list.GetWithReload(0);
    EXPECT_EQ(plain->font.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(plain->font.GetShadowColor(), CFont::kNoColor);
    EXPECT_EQ(plain->font.GetHeight(), 16);
    // Red is the high byte of the text colour but the low byte of the shadow colour, so the same
    // (255, 0, 0) reads back as 0xFF0000 and 0x0000FF.
    list.SetTextColor(255, 0, 0);
    list.SetShadowColor(255, 0, 0);
    EXPECT_EQ(list.GetTextColor(), 0xFF0000u);
    EXPECT_EQ(list.GetShadowColor(), 0x0000FF);
    list.SetTextColor(0x78, 0x48, 0xFF);
    CTextSurface* coloured = list.GetWithReload(0);
    EXPECT_EQ(coloured->font.GetColor(), 0x7848FFu);
    EXPECT_EQ(coloured->font.GetShadowColor(), 0x0000FFu);
    EXPECT_EQ(coloured->font.GetText(), "名前");
    EXPECT_GT(Width(coloured), 0);
}

TEST_F(TextListTest, MarkedEntriesRenderAgainOnlyOnTheirOwnFetch) {
    CTextLoader list(&bound.screen);
    ASSERT_EQ(list.Set(WriteList({"あいう", "えお"})), 0);
    list.GetWithReload(0);
    CTextSurface* second = list.GetWithReload(1);
    const int smallWidth = Width(second);
    list.SetFontSize(22);
    EXPECT_EQ(list.GetWithReload(0)->font.GetHeight(), 22);
    EXPECT_EQ(second->font.GetHeight(), 16);  // still the old rendering
    list.Load(1);                             // a plain load keeps it
    EXPECT_EQ(second->font.GetHeight(), 16);
    CTextSurface* again = list.GetWithReload(1);
    EXPECT_EQ(again->font.GetHeight(), 22);
    EXPECT_GT(Width(again), smallWidth);
    // Unmarked entries are not rendered again.
    EXPECT_EQ(list.GetWithReload(1), again);
}

TEST_F(TextListTest, IndicesOutsideTheListAreRefused) {
    CTextLoader texts(&bound.screen);
    CHtmlPageView view(&bound.screen);
    EXPECT_THROW(texts.GetWithReload(0), CIndexOutOfBoundsException);
    ASSERT_EQ(texts.Set(WriteList({"a"})), 0);
    ASSERT_EQ(view.GetPages().Set(WriteList({"a"})), 0);
    for (int n : {-1, 1}) {
        EXPECT_THROW(texts.GetWithReload(n), CIndexOutOfBoundsException) << n;
        EXPECT_THROW(view.GetPages().Get(n), CIndexOutOfBoundsException) << n;
    }
}

TEST_F(TextListTest, PagesAreThreePixelsSmallerThanTheirLayoutAndCarryAlpha) {
    CHtmlPageView view(&bound.screen);
    CHtmlTextPlane& pages = view.GetPages();
    ASSERT_EQ(pages.Set(WriteList({"ページの本文", "一行目<BR>二行目"})), 0);
    int w = 0, h = 0, pw = 0, ph = 0;
    smart_ptr<CTextSurface> page = pages.Get(0);
    // The renderer's page holds the latest layout, so its size has to be read after the Get it
    // belongs to and before another page is laid out.
    ASSERT_EQ(pages.GetRenderer().GetPage()->GetSize(&w, &h), 0);
    ASSERT_EQ(page->GetSize(&pw, &ph), 0);
    EXPECT_EQ(pw, w - 3);
    EXPECT_EQ(ph, h - 3);
    EXPECT_TRUE(IsAlphaType(page->GetSurfaceType()));
    // The line is laid out as one message of the list's text style.
    EXPECT_EQ(pages.GetRenderer().glyphBoxes.size(), 6u);
    // A page is its lines plus one ruby strip, so taking the strip off a one-line page leaves the
    // height of a line. Two lines then need 2 * line plus a single strip, less the 3 pixels.
    const int line = h - CHtmlText::kRubySize;

    smart_ptr<CTextSurface> twoLines = pages.Get(1);
    ASSERT_EQ(twoLines->GetSize(&pw, &ph), 0);
    EXPECT_EQ(ph, 2 * line + CHtmlText::kRubySize - 3);

    CTextSource large;
    large.SetFontSize(40);
    pages.SetTextSource(large);
    // Page 0 has already been fetched; releasing it makes the next Get lay it out anew at font
    // size 40.
    pages.Release(0);
    ASSERT_EQ(pages.Get(0)->GetSize(&pw, &ph), 0);
    ASSERT_EQ(pages.GetRenderer().GetPage()->GetSize(&w, &h), 0);
    EXPECT_EQ(ph, h - 3);
    EXPECT_GT(h - CHtmlText::kRubySize, line + 10);
}

TEST_F(TextListTest, PageViewKeepsSixPagesAndDrawsTheCurrentOne) {
    CHtmlPageView view(&bound.screen);
    ASSERT_EQ(view.GetPages().Set(WriteList({"一", "二", "三", "四", "五", "六", "七"})), 0);
    // Holding references keeps the dropped surface alive, so a new one cannot turn up at its
    // address and upset the pointer comparisons below.
    std::vector<smart_ptr<CTextSurface>> held;
    for (int i = 0; i < 7; ++i) held.push_back(view.GetPages().Get(i));
    for (int i = 6; i >= 1; --i) EXPECT_EQ(view.GetPages().Get(i).get(), held[i].get()) << i;
    EXPECT_NE(view.GetPages().Get(0).get(), held[0].get());  // the least recent went

    RecordingSurface* target;
    CPlane plane = RecordingPlane(target);
    view.SetPage(3);
    view.SetPos(12, 34);
    view.Draw(&plane);
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].op, 10u);
    EXPECT_EQ(target->calls[0].rect.left, 12);
    EXPECT_EQ(target->calls[0].rect.top, 34);
    EXPECT_EQ(target->calls[0].source, held[3]->GetSurfaceInfo());
    view.SetVisible(false);
    view.Draw(&plane);
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(TextListTest, GroupReleaseAllFreesThePages) {
    CPartGroup group;
    for (auto* list : {&group.layerList0, &group.layerList1, &group.messageList, &group.list3})
        *list = MakeSmart<CPlaneLoaderEx>();
    group.pageView = MakeSmart<CHtmlPageView>(&bound.screen);
    ASSERT_EQ(group.pageView->GetPages().Set(WriteList({"本文"})), 0);
    // This reference outlives ReleaseAll, so a different pointer afterwards can only mean a newly
    // made page.
    smart_ptr<CTextSurface> before = group.pageView->GetPages().Get(0);
    group.ReleaseAll();
    EXPECT_NE(group.pageView->GetPages().Get(0).get(), before.get());
}

}  // namespace
