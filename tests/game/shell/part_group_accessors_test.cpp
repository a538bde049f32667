// The part group's accessors under the names the scenes use: thin views of
// its members that answer empty handles, and broadcasts that skip missing
// parts, so that a scene never throws on a part the layout did not make.

#include <gtest/gtest.h>

#include "game/engine/scenario_engine.h"
#include "game/shell/button_list.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"

namespace {

TEST(PartGroupAccessorsTest, AnEmptyGroupAnswersEmptyHandlesAndItsBroadcastsDoNothing) {
    CPartGroup group;
    EXPECT_FALSE(group.GetEngine());
    EXPECT_FALSE(group.GetButtonList());
    EXPECT_FALSE(group.GetButtonPictures());
    EXPECT_FALSE(group.GetSystemBGList());
    EXPECT_FALSE(group.GetBGList());
    EXPECT_FALSE(group.GetCharaList());
    EXPECT_FALSE(group.GetTutorialText());
    EXPECT_FALSE(group.GetScreenTitle());
    EXPECT_FALSE(group.GetSoundPlayer());
    EXPECT_FALSE(group.GetBgmPlayer());
    // The letterbox is the group's own band part.
    ASSERT_TRUE(group.GetLetterbox());
    EXPECT_EQ(group.GetLetterbox().get(), group.bandPart.get());

    EXPECT_NO_THROW(group.SetAll(true));
    EXPECT_TRUE(group.GetLetterbox()->IsVisible());
    EXPECT_NO_THROW(group.SetAll(false));
    EXPECT_FALSE(group.GetLetterbox()->IsVisible());
    EXPECT_NO_THROW(group.ResetAll());
    EXPECT_NO_THROW(group.UpdateParts(nullptr));
}

TEST(PartGroupAccessorsTest, TheNamedAccessorsAreTheMembersAndTheEngineIsTheOneGiven) {
    CPartGroup group;
    auto engine = MakeSmart<CScenarioEngine>();
    group.engine = engine;
    auto buttons = MakeSmart<CButtonGroup>();
    group.messagePart = buttons;
    auto title = MakeSmart<CPartList>();
    group.secondPart = title;
    group.layerList0 = MakeSmart<CPlaneLoaderEx>();
    group.list3 = MakeSmart<CPlaneLoaderEx>();

    EXPECT_EQ(group.GetEngine().get(), engine.get());
    // The handle shares the engine's count: it keeps the engine alive.
    EXPECT_EQ(engine.GetUseCount(), 2u);
    {
        smart_ptr<CScenarioEngine> again = group.GetEngine();
        EXPECT_EQ(engine.GetUseCount(), 3u);
    }
    EXPECT_EQ(group.GetButtonList().get(), buttons.get());
    EXPECT_EQ(group.GetScreenTitle().get(), title.get());
    EXPECT_EQ(group.GetBGList().get(), group.layerList0.get());
    EXPECT_EQ(group.GetSystemBGList().get(), group.list3.get());

    // A message part of another kind is no button list.
    group.messagePart = title;
    EXPECT_FALSE(group.GetButtonList());
    group.engine.Release();
}

}  // namespace
