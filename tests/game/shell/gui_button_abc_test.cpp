// The three message-window marks, each in a frame read once per frame from a
// scripted mouse, with a fake owner that notes what the mark asks of it.

#include "game/shell/gui_button_abc.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/mouse.h"
#include "game/shell/gui_frame.h"
#include "game/shell/plane_loader.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

constexpr int kIn = 105, kOut = 300;

class MarkXOwner : public IMarkXOwner {
public:
    CPlaneLoaderEx* GetMarkPictures() override { return pictures; }
    void ClearMarkFlag() override { flag = false; }
    CPlaneLoaderEx* pictures = nullptr;
    bool flag = true;
};

class MarkBOwner : public IMarkBOwner {
public:
    bool IsMarkStateOn() override { return on; }
    int GetBusy() override { return log += "busy ", busy; }
    int GetMarkValue() override { return log += "value ", value; }
    void ApplyMarkValue(int v) override { log += "apply" + std::to_string(v) + " "; }
    bool on = false;
    int busy = 0;
    int value = 0;
    std::string log;
};

// Auto can only be switched on while it is allowed, as in the engine.
class AutoOwner : public IAutoFlagOwner {
public:
    bool GetAutoFlag() override { return on; }
    void SetAutoOn(bool v) override {
        ++sets;
        on = v && allowed;
    }
    bool on = false;
    bool allowed = true;
    int sets = 0;
};

// Six 10 x 10 pictures; the mark's frame stands at (100, 100).
class MarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {10, 10, 10, 10, 10, 10})), 0);
        target = RecordingPlane(surface);
        frame.SetOwner(&mouse);
        frame.SetPos(100, 100);
    }
    // The frame takes ownership of the mark.
    template <class Mark>
    Mark& Hold(Mark* mark) {
        frame.SetPart(smart_ptr<IGUIEventPart>(mark, true));
        return *mark;
    }
    // One frame with the pointer at (at, at) and the given buttons; whether
    // the mark was clicked.
    bool Frame(int at, int buttons) {
        mouse.x = mouse.y = at;
        mouse.buttons = buttons;
        frame.Update(&target);
        return frame.GetPart()->IsClicked();
    }
    // A press and release over the mark; whether the release clicked it.
    bool Click() {
        Frame(kIn, 0);
        Frame(kIn, kLeft);
        return Frame(kIn, 0);
    }
    // The picture the frame draws now, -1 for none.
    int Shown() {
        surface->calls.clear();
        frame.Draw(&target);
        if (surface->calls.empty()) return -1;
        for (int i = 0; i < pictures->GetCount(); ++i)
            if (surface->calls.back().source == pictures->GetPlane(i)->GetSurfaceInfo()) return i;
        return -2;
    }

    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    RecordingSurface* surface = nullptr;
    CPlane target{smart_ptr<CSurface>()};
    ScriptedMouse mouse;
    CGUIFrame frame;
};

}  // namespace

TEST_F(MarkTest, MarkXShowsTheOwnersPicturesOnceShownAndAClickClearsTheFlag) {
    MarkXOwner owner;
    owner.pictures = pictures.get();
    CGUIButtonA& mark = Hold(new CGUIButtonA(&owner));
    EXPECT_EQ(mark.GetFlags(), 0u);
    EXPECT_EQ(Shown(), -1) << "a new mark is hidden";
    EXPECT_FALSE(Click()) << "a hidden mark is never hit";
    EXPECT_TRUE(owner.flag);

    mark.SetFlags(0x01);
    mark.SetPlanes(nullptr, 2);  // keeps the owner's pictures
    EXPECT_EQ(Shown(), 2);
    // A press inside released outside is no click.
    Frame(kIn, kLeft);
    EXPECT_FALSE(Frame(kOut, 0));
    EXPECT_TRUE(owner.flag);
    EXPECT_TRUE(Click());
    EXPECT_FALSE(owner.flag);
}

TEST_F(MarkTest, MarkBShowsTheAlternatePairWhileTheOwnersStateHolds) {
    MarkBOwner owner;
    CGUIButtonB& mark = Hold(new CGUIButtonB(&owner));
    mark.SetPlanes(pictures.get(), 1);
    mark.SetFlags(0x03);
    Frame(kIn, 0);
    EXPECT_EQ(Shown(), 1);
    owner.on = true;
    EXPECT_EQ(Shown(), 3);
    Frame(kIn, kLeft);  // held down over the mark
    EXPECT_EQ(Shown(), 4);
    owner.on = false;
    EXPECT_EQ(Shown(), 2);
    // Without 0x02 the owner's state changes nothing.
    mark.SetFlags(0x01);
    owner.on = true;
    EXPECT_EQ(Shown(), 2);
}

TEST_F(MarkTest, MarkBHandsTheOwnersValueBackOnlyWhileTheOwnerIsFree) {
    MarkBOwner owner;
    CGUIButtonB& mark = Hold(new CGUIButtonB(&owner));
    mark.SetPlanes(pictures.get(), 0);
    mark.SetFlags(0x01);
    owner.busy = 1;
    owner.value = 7;
    EXPECT_TRUE(Click());
    EXPECT_EQ(owner.log, "busy ");
    owner.log.clear();
    owner.busy = 0;
    EXPECT_TRUE(Click());
    EXPECT_EQ(owner.log, "busy value apply7 ");
    owner.log.clear();
    Frame(kIn, kLeft);
    Frame(kOut, 0);
    EXPECT_EQ(owner.log, "") << "no click, no call";
}

TEST_F(MarkTest, MarkCShowsAndTurnsOverTheAutoFlag) {
    AutoOwner owner;
    CGUIButtonC& mark = Hold(new CGUIButtonC(&owner));
    mark.SetPlanes(pictures.get(), 0);
    mark.SetFlags(0x03);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Click());
    EXPECT_TRUE(owner.on);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Click());
    EXPECT_FALSE(owner.on);
    EXPECT_EQ(Shown(), 0);
    // Where the owner refuses auto, the mark keeps showing it off.
    owner.allowed = false;
    EXPECT_TRUE(Click());
    EXPECT_EQ(owner.sets, 3);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(MarkTest, MarksWithoutAnOwnerShowTheirBasePicturesAndIgnoreClicks) {
    CGUIButtonA& x = Hold(new CGUIButtonA(nullptr));
    x.SetFlags(0x01);
    EXPECT_EQ(Shown(), -1) << "no owner, no pictures";
    x.OnClickHook();

    CGUIButtonB& b = Hold(new CGUIButtonB(nullptr));
    b.SetPlanes(pictures.get(), 0);
    b.SetFlags(0x03);
    b.SetAlternate(true);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Click());

    CGUIButtonC& c = Hold(new CGUIButtonC(nullptr));
    c.SetPlanes(pictures.get(), 0);
    c.SetFlags(0x03);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Click());
}
