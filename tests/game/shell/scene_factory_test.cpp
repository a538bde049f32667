/*
 * Checks how scenes are made and how one hands over to the next. A factory turns a number into a
 * new scene, and the message set on the factory beforehand reaches that scene through the scene
 * control. A scene that has answered leaves its message on the same factory, so a message is set
 * before CreateScene and the answer is read after OnMove.
 */
#include "game/shell/scene_factory.h"

#include <gtest/gtest.h>

#include "frame/scene_control.h"
#include "game/shell/game_data.h"
#include "game/shell/placeholder_scene.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

class CGameMainStandIn {};

// The object is static, so each call gives the same address and the pointers can be compared. It
// is no real CGameMain and must not be used through the pointer.
CGameMain* FakeMain() {
    static CGameMainStandIn main;
    return reinterpret_cast<CGameMain*>(&main);
}

// Takes the message while the control starts the scene, so a test can look at it right after
// CreateScene.
struct Recorded : CScene {
    void OnInit() override { TakeCreationMessage(); }
};

TEST(SceneFactory, MakesScenesZeroTo37Only) {
    CSceneFactory factory(FakeMain());
    EXPECT_TRUE(factory.CreateScene(38).IsNull());
    EXPECT_TRUE(factory.CreateScene(-1).IsNull());
    for (int n : {0, 5, 37}) {
        smart_ptr<IScene> scene = factory.CreateScene(n);
        ASSERT_FALSE(scene.IsNull()) << n;
        // The factory keeps no reference of its own: the caller is the sole holder.
        EXPECT_EQ(scene.GetUseCount(), 1u);
        auto* base = dynamic_cast<CScene*>(scene.get());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->GetGameMain(), FakeMain());
        EXPECT_TRUE(base->GetOwner().IsNull());
        EXPECT_TRUE(base->GetCreationMessage().IsNull());
    }
}

class SceneFlowTest : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        factory = MakeSmart<CSceneFactory>(FakeMain());
        control = MakeSmart<CSceneControl>();
        control->SetSceneFactory(factory);
    }
    // Registration is static and outlives the fixture's factory, so number 20 is cleared here, or
    // the maker would stay for later tests.
    void TearDown() override { CSceneFactory::Register(20, nullptr); }

    smart_ptr<CSceneFactory> factory;
    smart_ptr<CSceneControl> control;
};

TEST_F(SceneFlowTest, SceneTakesTheFactoryMessageAndReadsOn) {
    CSceneFactory::Register(20, [] { return new Recorded; });
    smart_ptr<CSerialize> message = data.MakeMessage(20);
    std::int32_t extra = 77;
    // The extra value goes in behind what MakeMessage wrote. Taking the message must read just
    // that first part, so that the next read gives 77.
    message->Serialize(extra);
    factory->SetMessage(message);

    control->CreateScene(20);
    auto* scene = dynamic_cast<Recorded*>(control->GetScene().get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetPartGroup(), data.GetPartGroup().get());
    EXPECT_EQ(scene->GetGameVars(), data.GetGameVars().get());
    EXPECT_EQ(scene->GetCreationMessage().get(), message.get());
    std::int32_t next = 0;
    scene->GetCreationMessage()->Serialize(next);
    EXPECT_EQ(next, 77);
}

TEST_F(SceneFlowTest, TakingAMessageWithoutOneIsANullPointerError) {
    control->CreateScene(-1);
    Recorded scene;
    // This scene has an owner whose factory was given no message; the orphan below has no owner at
    // all. Both must throw.
    scene.SetOwner(borrow<CSceneControl>(control.get()));
    EXPECT_THROW(scene.TakeCreationMessage(), CNullPointerException);
    Recorded orphan;
    EXPECT_THROW(orphan.TakeCreationMessage(), CNullPointerException);
}

TEST_F(SceneFlowTest, PlaceholderAnswersSoTheFlowGoesOn) {
    // Every unbuilt scene leads to the title or to its own fixed successor.
    const int expected[][2] = {{4, 5}, {5, 5}, {6, 5}, {9, 5}, {10, 5}, {25, 5}, {27, 5}, {2, 3}, {12, 9}, {36, 38}};
    for (const auto& e : expected) {
        factory->SetMessage(data.MakeMessage(e[0]));
        control->CreateScene(e[0]);
        auto* scene = dynamic_cast<CPlaceholderScene*>(control->GetScene().get());
        ASSERT_NE(scene, nullptr) << e[0];
        EXPECT_EQ(scene->GetSceneNo(), e[0]);
        scene->Answer();
        control->OnMove(nullptr);  // carries out the return
        EXPECT_TRUE(control->IsEnd());
        smart_ptr<CSerialize> next = data.DispatchMessage(factory->GetMessage());
        // Serialize works in both directions, so the message is switched to reading before the
        // successor's number is fetched; n starts at -1 to show a read that did nothing.
        next->SetStoring(false);
        std::int32_t n = -1;
        next->Serialize(n);
        EXPECT_EQ(n, e[1]) << e[0];
    }
}

}  // namespace
