/*
 * Checks the surface slots of the game system and the way it hands its move and draw steps to the
 * current scene control. A recording control stands in for a real one and keeps the plane it was
 * given, so that each step can be told from the other.
 */
#include "game/shell/game_system.h"

#include <gtest/gtest.h>

#include "frame/exceptions.h"
#include "graphics/dib_surface.h"

namespace {

class RecordingControl : public CSceneControl {
public:
    void OnMove(CPlane* target) override { moved = target; }
    void OnDraw(CPlane* target) override { drawn = target; }
    CPlane* moved = nullptr;
    CPlane* drawn = nullptr;
};

smart_ptr<CSurface> NewSurface() {
    smart_ptr<CSurface> surface;
    surface = MakeSmart<CDIBSurface>(nullptr);
    return surface;
}

TEST(GameSystemTest, SlotsStartEmptyAndKeepTheLastSurface) {
    CGameSystem system;
    for (int i = 0; i < CGameSystem::kSlotCount; ++i) EXPECT_TRUE(system.GetAt(i).IsNull());
    const smart_ptr<CSurface> first = NewSurface();
    const smart_ptr<CSurface> second = NewSurface();
    system.SetAt(first, CGameSystem::kCaptureSlot);
    system.SetAt(second, CGameSystem::kCaptureSlot);
    EXPECT_EQ(system.GetAt(CGameSystem::kCaptureSlot).get(), second.get());
    // Only the local pointer may still count, so replacing a surface must release the slot's
    // share.
    EXPECT_EQ(first.GetUseCount(), 1u) << "the replaced surface is still held";
    EXPECT_TRUE(system.GetAt(0).IsNull());
}

TEST(GameSystemTest, BadSlotIndexThrows) {
    CGameSystem system;
    for (int index : {-1, 4, 100}) {
        EXPECT_THROW(system.GetAt(index), CIndexOutOfBoundsException) << index;
        EXPECT_THROW(system.SetAt(NewSurface(), index), CIndexOutOfBoundsException) << index;
    }
}

TEST(GameSystemTest, MoveAndDrawGoToTheCurrentObject) {
    CGameSystem system;
    // The recording control stores this pointer and compares nothing behind it, so it must never
    // be dereferenced.
    CPlane* plane = reinterpret_cast<CPlane*>(&system);  // only passed along
    // Has to come before SetCurrent, as it needs a system without a current object.
    EXPECT_THROW(system.OnMove(plane), CNullPointerException);
    smart_ptr<RecordingControl> control;
    control = MakeSmart<RecordingControl>();
    system.SetCurrent(control);
    EXPECT_EQ(system.GetCurrent().get(), static_cast<ISceneControl*>(control.get()));
    system.OnMove(plane);
    EXPECT_EQ(control->moved, plane);
    EXPECT_EQ(control->drawn, nullptr);
    system.OnDraw(plane);
    EXPECT_EQ(control->drawn, plane);
}

}  // namespace
