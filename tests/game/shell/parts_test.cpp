/*
 * Checks the screen parts and the part group by what reaches a drawing surface. Parts draw on a
 * plane backed by a recording surface, which keeps a list of calls with operation, rectangle,
 * value and source, and the tests compare that list instead of pixels. The group tests swap in
 * parts that write to a shared string, or follow picture lists through release and reload.
 * Recorded calls pile up until a test clears them, so a count covers every draw since the last
 * clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/band_part.h"
#include "game/shell/button.h"
#include "game/shell/game_data.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "graphics/dib_surface.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

using Call = RecordingSurface::Call;

TEST(BandPart, ModesAndPercentages) {
    RecordingSurface* target;
    CPlane plane = RecordingPlane(target);
    // The two strips leave rows 7 to 366 uncovered, which is 360 rows of the 640 x 480 screen.
    const Rect top{0, 0, 640, 7}, bottom{0, 367, 640, 480};
    struct Case {
        int mode, percentage;
        std::vector<Call> expected;
    } cases[] = {
        {0, 50, {{'e', 0, top, 0, nullptr}, {'e', 0, bottom, 0, nullptr}}},
        {1, 100, {}},
        {1, 50, {{'e', 1, bottom, 127, nullptr}}},
        {2, 0, {{'e', 1, bottom, 0, nullptr}}},
        {1, 250, {}},  // a damaged setting is taken as full brightness
    };
    for (const Case& c : cases) {
        // A new band for each case starts hidden, so the first Draw must record nothing even
        // though mode and percentage are already set.
        CScreenBandPart band;
        band.SetMode(c.mode);
        band.SetPercentage(c.percentage);
        target->calls.clear();
        band.Draw(&plane);
        EXPECT_TRUE(target->calls.empty()) << "hidden band drew";
        band.SetVisible(true);
        band.Update(&plane);
        band.Draw(&plane);
        EXPECT_EQ(target->calls, c.expected) << c.mode << " " << c.percentage;
    }
}

// Pictures for the part tests: a list of two plain pictures.
class PictureParts : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {2, 3})), 0);
        plane = RecordingPlane(target);
    }
    // Declared first, so it is built before the pictures and the plane and destroyed after them.
    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    // Does not own the surface; SetUp points it at the one behind the plane, so it is good only
    // while that surface lives.
    RecordingSurface* target = nullptr;
    CPlane plane{smart_ptr<CSurface>()};
};

TEST_F(PictureParts, HolderDrawsItsPictureFromConstruction) {
    CPartHolder holder;
    EXPECT_TRUE(holder.IsVisible());
    EXPECT_THROW(holder.Draw(&plane), CNullPointerException);  // drawn before Set
    holder.Set(pictures, 1, 30, 40);
    holder.Draw(&plane);
    // The calls were not cleared after the throwing Draw, so a count of one also shows that the
    // failed draw recorded nothing.
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].op, 1u);  // keyed copy of a picture without alpha
    EXPECT_EQ(target->calls[0].rect.left, 30);
    EXPECT_EQ(target->calls[0].rect.top, 40);
    // Fetching the entry again gives the same surface while it stays loaded, which is why the two
    // sources can be compared.
    EXPECT_EQ(target->calls[0].source, pictures->GetPlane(1)->GetSurfaceInfo());
    holder.SetVisible(false);
    holder.Draw(&plane);
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(PictureParts, ListDrawsOnlyWhenVisibleAndGivenPictures) {
    CPartList part;
    // Neither a hidden part nor a visible one without pictures may throw here, unlike CPartHolder,
    // which throws when drawn before Set.
    part.Draw(&plane);
    part.SetVisible(true);
    part.Draw(&plane);
    EXPECT_TRUE(target->calls.empty());
    part.SetPictures(pictures);
    part.SetIndex(1);
    part.SetPos(5, 6);
    part.Draw(&plane);
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].rect.left, 5);
    EXPECT_EQ(target->calls[0].source, pictures->GetPlane(1)->GetSurfaceInfo());
}

TEST(PartBlt, OperationFollowsTheSourceTypeAndLevel) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface plain(&screen), alpha(&screen);
    ASSERT_EQ(plain.CreateDIB(2, 2, Xrgb8888, true), 0);
    ASSERT_EQ(alpha.CreateDIB(2, 2, Argb8888, true), 0);
    RecordingSurface target;
    struct Case {
        CSurface* source;
        int level;  // -1: BltAuto
        // Level 255 must pick the same operation as BltAuto, 1 for plain and 10 for alpha. A lower
        // level gives operation 13 with the level as its value, and level 0 is still issued, not
        // skipped.
        std::uint32_t op, value;
    } cases[] = {
        {&plain, -1, 1, 0},   {&alpha, -1, 10, 0},    {&plain, 255, 1, 0},
        {&alpha, 255, 10, 0}, {&plain, 100, 13, 100}, {&alpha, 0, 13, 0},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        // The negative marker has to be caught here, since the cast below would turn -1 into a
        // huge unsigned level.
        if (c.level < 0)
            BltAuto(&target, c.source, 7, 8);
        else
            BltLevel(&target, c.source, 7, 8, std::uint32_t(c.level));
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(target.calls[0].op, c.op) << c.level;
        EXPECT_EQ(target.calls[0].value, c.value) << c.level;
        EXPECT_EQ(target.calls[0].source, c.source->GetSurfaceInfo());
    }
    target.calls.clear();
    // The mode is forced: the plain source gets operation 10, where BltAuto chose 1.
    BltMode10(&target, &plain, 0, 0);
    EXPECT_EQ(target.calls.at(0).op, 10u);
}

// A screen part that writes what is asked of it into a shared log.
class LoggingPart : public CScreenPart {
public:
    // The log is borrowed, so the string must outlive the part.
    LoggingPart(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
    void Update(CPlane*) override { *log_ += name_ + "u "; }
    void Draw(CPlane*) override { *log_ += name_ + "d "; }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }

private:
    std::string name_;
    std::string* log_;
    bool visible_ = true;
};

TEST(PartGroup, BroadcastsReachBandMessageAndSecondPart) {
    std::string log;
    CPartGroup group;
    ASSERT_TRUE(group.bandPart);
    EXPECT_THROW(group.UpdateAll(nullptr), CNullPointerException);  // not wired yet
    group.messagePart = MakeSmart<LoggingPart>("m", &log);
    group.secondPart = MakeSmart<LoggingPart>("s", &log);
    log.clear();
    group.UpdateAll(nullptr);
    group.DrawAll(nullptr);
    // Every part is updated before any is drawn, and the message part comes before the second part
    // in both passes. The band part writes nothing to this log.
    EXPECT_EQ(log, "mu su md sd ");
    // Shown first so that the hiding below has something to change; the logging parts start
    // visible.
    group.bandPart->SetVisible(true);
    group.SetVisibleAll(false);
    EXPECT_FALSE(group.bandPart->IsVisible());
    EXPECT_FALSE(group.messagePart->IsVisible());
    EXPECT_FALSE(group.secondPart->IsVisible());
    group.SetVisibleAll(true);
    EXPECT_TRUE(group.bandPart->IsVisible());
}

TEST(PartGroup, ReleaseAllFreesTheListsAndDrawingReloads) {
    BoundScreen bound;
    TempFolder folder;
    CPartGroup group;
    smart_ptr<CPlaneLoaderEx>* lists[] = {&group.layerList0, &group.layerList1, &group.messageList, &group.list3};
    // These handles keep the surfaces alive past ReleaseAll, so that their width can still be
    // asked; -1 then means the pixel memory is gone.
    std::vector<CPlane> held;
    for (auto* list : lists) {
        *list = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ((*list)->Set(WritePictureList(folder, {2})), 0);
        held.push_back((*list)->GetPlane(0));
    }
    group.pageView = MakeSmart<CHtmlPageView>(&bound.screen);
    CPartHolder holder;
    holder.Set(group.layerList0, 0, 0, 0);
    group.ReleaseAll();
    for (CPlane& plane : held) EXPECT_EQ(WidthOf(plane.get()), -1);
    RecordingSurface* target;
    CPlane plane = RecordingPlane(target);
    // The holder shares layerList0 and was set before the release, so this draw makes the list
    // read the picture from the folder again.
    holder.Draw(&plane);
    ASSERT_EQ(target->calls.size(), 1u);
    const CPlane reloaded = group.layerList0->GetPlane(0);
    EXPECT_EQ(WidthOf(reloaded.get()), 2);
    EXPECT_EQ(target->calls[0].source, reloaded->GetSurfaceInfo());
}

TEST(PartGroup, BandSettingsReachTheBandPart) {
    CGameData data;
    data.SetFlagTable(MakeSmart<CFlagTable>());
    data.SetVarTable(MakeSmart<CVarTable>());
    CGameVars& vars = *data.GetGameVars();
    vars.SetWholePictureArea(1);
    vars.SetWindowTransparency(50);
    CScreenBandPart& band = *data.GetPartGroup()->bandPart;
    EXPECT_EQ(band.GetMode(), 1);
    EXPECT_EQ(band.GetPercentage(), 50);
    // Only the mode may change; the percentage of 50 set earlier has to survive.
    vars.SetWholePictureArea(0);
    EXPECT_EQ(band.GetMode(), 0);
    EXPECT_EQ(band.GetPercentage(), 50);
}

}  // namespace

namespace {

TEST(PartGroup, FactoriesReplaceWhatTheHandleHeld) {
    smart_ptr<CScreenBandPart> band;
    CPartGroup::NewBandPart(band);
    // The second handle keeps the first part alive, so the new part cannot land at the same
    // address and the pointer comparison means something. Its use count of 1 then shows that the
    // factory let go of the old part.
    smart_ptr<CScreenBandPart> kept = band;
    CPartGroup::NewBandPart(band);
    EXPECT_NE(band.get(), kept.get());
    EXPECT_EQ(kept.GetUseCount(), 1u);
    EXPECT_TRUE(band.IsOwner());
    smart_ptr<CButton> buttons;
    CPartGroup::NewButtonArray(buttons);
    EXPECT_EQ(buttons.GetCount(), 6u);
    EXPECT_EQ(buttons[5].GetState(), ButtonState::kDisabled);
    // Six buttons have indices 0 to 5, so 6 is the first one refused.
    EXPECT_THROW(buttons[6], CIndexOutOfBoundsException);
    CPartGroup::NewButton(buttons);
    EXPECT_EQ(buttons.GetCount(), 1u);
}

}  // namespace
