/*
 * Sends hand-built requests through the dispatcher of a game data object and checks the reply it
 * gives back. A request is a run of numbers that starts with a scene id. The reply starts with the
 * scene to go to and, unless that is 38, goes on with references to the part group and the game
 * variables. Variable 100 starts at 7 and tells whether the dispatch also reset the variables.
 */
#include "game/shell/game_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/shell/object_refs.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

class DispatchTest : public GameDataFixture {
protected:
    // The base set-up must run first, because the variable table is still null before it.
    void SetUp() override {
        GameDataFixture::SetUp();
        vars->Set(100, 7);  // shows whether a rule reset the variables
    }

    smart_ptr<CSerialize> Request(const std::vector<std::int32_t>& values) {
        smart_ptr<CSerialize> s;
        s = MakeSmart<CSerialize>();
        s->SetStoring(true);
        for (std::int32_t v : values) s->Serialize(v);
        return s;
    }

    std::vector<std::int32_t> Values(smart_ptr<CSerialize> message) {
        message->SetStoring(false);
        std::vector<std::int32_t> out;
        // Reads whole four-byte values only, so one to three bytes left at the end would be
        // ignored. With 12 bytes in the buffer, a read from position 12 would need 16, and the
        // loop ends.
        while (message->GetBuffer().size() >= message->GetPosition() + 4u) {
            std::int32_t v = 0;
            message->Serialize(v);
            out.push_back(v);
        }
        return out;
    }

    std::vector<std::int32_t> Creation(int n) { return {n, data.GetPartGroupRef(), data.GetGameVarsRef()}; }
    bool VarsWereReset() { return vars->Get(100) == 0; }
};

TEST_F(DispatchTest, RowsOfTheScreenFlow) {
    struct Case {
        std::vector<std::int32_t> request;
        int next;
        bool reset;
    };
    const Case cases[] = {
        {{38, 2}, 2, false},   {{2}, 3, false},      {{3, 1, 2}, 5, true},  {{5, 27}, 27, false},
        {{5, 9}, 9, false},    {{6, 10}, 10, false}, {{7, 13}, 13, false},  {{10, 23}, 23, false},
        {{11, 27}, 27, false}, {{9, 5}, 5, true},    {{9, 4}, 9, false},    {{12}, 9, false},
        {{23}, 24, false},     {{24}, 27, false},    {{28}, 29, false},     {{29}, 5, true},
        {{25, 5}, 5, true},    {{4, 1}, 3, false},   {{4, 36}, 3, false},   {{4, 0}, 0, false},
        {{4, 38}, 3, false},   {{35, 7}, 7, false},  {{5, 1, 5}, 5, false}, {{5, 1, 1, 1, 1, 1, 3}, 9, false},
    };
    for (const Case& c : cases) {
        // Set again for every row, since a row that resets leaves 0 behind and the next row
        // without a reset would then fail.
        vars->Set(100, 7);
        EXPECT_EQ(Values(data.DispatchMessage(Request(c.request))), Creation(c.next)) << c.request[0];
        EXPECT_EQ(VarsWereReset(), c.reset) << c.request[0];
    }
}

TEST_F(DispatchTest, QuitMessages) {
    // A reply that quits is the single value 38, with no references after it.
    const std::vector<std::vector<std::int32_t>> cases = {{26, 38}, {36}, {37}, {1}, {39}, {-4}};
    for (const auto& request : cases)
        EXPECT_EQ(Values(data.DispatchMessage(Request(request))), std::vector<std::int32_t>{38}) << request[0];
}

TEST_F(DispatchTest, EventSelectionCarriesTheThirdValue) {
    std::vector<std::int32_t> expected = Creation(12);
    expected.push_back(4);
    EXPECT_EQ(Values(data.DispatchMessage(Request({9, 12, 4}))), expected);
    EXPECT_EQ(Values(data.DispatchMessage(Request({4, 12, 4}))), expected);
}

TEST_F(DispatchTest, NoRequestResetsAndShowsTheLogo) {
    EXPECT_EQ(Values(data.DispatchMessage(smart_ptr<CSerialize>())), Creation(2));
    EXPECT_TRUE(VarsWereReset());
}

TEST_F(DispatchTest, MainSceneEndings) {
    smart_ptr<CSerialize> back;
    back = MakeSmart<CSerialize>();
    back->SetStoring(true);
    std::int32_t id = 27;
    // The id is followed by a value of type std::uint8_t, which Request cannot write because it
    // stores std::int32_t values only.
    std::uint8_t b = 1;
    back->Serialize(id);
    back->Serialize(b);
    EXPECT_EQ(Values(data.DispatchMessage(back)), Creation(5));
    EXPECT_TRUE(VarsWereReset());

    smart_ptr<CSerialize> ended;
    ended = MakeSmart<CSerialize>();
    ended->SetStoring(true);
    b = 0;
    ended->Serialize(id);
    ended->Serialize(b);
    // Set only now, because the dispatch above reset the variables. The merge carries variable 84
    // into flag 200.
    vars->Set(84, 1);
    EXPECT_EQ(Values(data.DispatchMessage(ended)), Creation(30));
    EXPECT_EQ(data.GetGameVars()->GetFlag(200), 1);  // merged before the staff roll
}

TEST_F(DispatchTest, RequestsThatEndEarlyGoToTheTitle) {
    // Each request stops before a value its scene needs: {9, 12} lacks the third value, and {27}
    // lacks its byte.
    const std::vector<std::vector<std::int32_t>> cases = {{5}, {4}, {9, 12}, {27}, {5, 1}, {25, 1}};
    for (const auto& request : cases)
        EXPECT_EQ(Values(data.DispatchMessage(Request(request))), Creation(5)) << request.size();
    // A message without content differs from a null one: this leads to scene 5, the null one to
    // scene 2.
    smart_ptr<CSerialize> empty;
    empty = MakeSmart<CSerialize>();
    EXPECT_EQ(Values(data.DispatchMessage(empty)), Creation(5));
}

TEST_F(DispatchTest, ReferencesLeadBackToTheObjects) {
    EXPECT_EQ(CObjectRefs::FindAs<CPartGroup>(data.GetPartGroupRef()), data.GetPartGroup().get());
    EXPECT_EQ(CObjectRefs::FindAs<CGameVars>(data.GetGameVarsRef()), data.GetGameVars().get());
    EXPECT_EQ(CObjectRefs::Find(0), nullptr);
    std::int32_t ref = 0;
    {
        // The reference outlives its object, and after the block it must find nothing rather than
        // a dangling pointer.
        CGameData other;
        ref = other.GetGameVarsRef();
        EXPECT_NE(ref, data.GetGameVarsRef());
    }
    EXPECT_EQ(CObjectRefs::Find(ref), nullptr);
}

}  // namespace
