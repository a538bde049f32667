/*
 * Runs WalkSelectBlock and AffectionValue on small literal inputs. Each select test turns a script
 * string into a tag list and starts the walk at index 1, just past the opening select tag. It then
 * checks both results: the returned block (closed, next, dropped) and the choice list filled
 * through the reference.
 */
#include "game/engine/select_block.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/shell/game_data.h"

namespace {

// The command tags of a message as the text engine collects them: pointers
// to the byte after each "<".
class Tags {
public:
    // The pointers are taken from the member, after the move, so they point into this object's own
    // buffer. The object has to outlive every use of the list.
    explicit Tags(std::string text) : text_(std::move(text)) {
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '<') pointers_.push_back(text_.c_str() + i + 1);
        }
    }
    const std::vector<const char*>& Get() const { return pointers_; }

private:
    std::string text_;
    std::vector<const char*> pointers_;
};

class SelectBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        smart_ptr<CVarTable> table;
        table = MakeSmart<CVarTable>();
        data.SetVarTable(table);
    }

    CGameData data;
    // Bound while the fixture is constructed, before SetUp installs the variable table, so data
    // must stay declared above it.
    CGameVars& vars = *data.GetGameVars();
};

TEST_F(SelectBlockTest, CasesPassWhenTheirFlagIsZeroOrTheVariableMatches) {
    vars.SetVar(20, 2);
    // tags: select, case x4, BGCG, /select, flagset
    Tags tags(
        "<select><case 0,a-01,0,0><case 1,a-02,20,2><case 2,a-03,20,3>"
        "<case 3, a-04 ,-1,9><BGCG 1></select><flagset 1,1>");
    CChoiceList choices;
    // An entry left from before, absent from the expected list: the walk replaces the contents
    // rather than appending.
    choices.Add(9, "old");
    const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
    EXPECT_TRUE(block.closed);
    // Select is 0, the cases 1 to 4, BGCG 5 and the end tag 6, so 7 is the flagset after the
    // block.
    EXPECT_EQ(block.next, 7u);
    EXPECT_EQ(block.dropped, 0);
    const CChoiceList expected = [] {
        CChoiceList c;
        c.Add(0, "a-01");
        c.Add(1, "a-02");
        c.Add(3, " a-04 ");
        return c;
    }();
    EXPECT_EQ(choices, expected);
}

TEST_F(SelectBlockTest, AllCasesFailingLeaveAnEmptyList) {
    Tags tags("<select><case 0,a,5,1><case 1,b,6,1></select>");
    CChoiceList choices;
    const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
    EXPECT_TRUE(block.closed);
    EXPECT_TRUE(choices.empty());
}

TEST_F(SelectBlockTest, WithoutItsEndTheBlockStopsAtTheLastTag) {
    Tags tags("<select><case 0,a,0,0><case 1,b,0,0>");
    CChoiceList choices;
    const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
    EXPECT_FALSE(block.closed);
    // Equal to the number of tags, one past the last index.
    EXPECT_EQ(block.next, 3u);
    EXPECT_EQ(choices.GetCount(), 2);
}

TEST_F(SelectBlockTest, ACaseMissingANumberEndsTheBlockLikeItsEnd) {
    for (const char* bad : {"<case x,b,0,0>", "<case 1,b,0>", "<case 1,b>"}) {
        SCOPED_TRACE(bad);
        Tags tags(std::string("<select><case 0,a,0,0>") + bad + "<case 2,c,0,0></select>");
        CChoiceList choices;
        const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
        EXPECT_TRUE(block.closed);
        // The bad case is tag 2. It is consumed, and the valid case after it is not read.
        EXPECT_EQ(block.next, 3u);
        ASSERT_EQ(choices.GetCount(), 1);
        EXPECT_EQ(choices[0].text, "a");
    }
}

TEST_F(SelectBlockTest, MoreThanFourPassingCasesKeepTheFirstFourAndCountTheRest) {
    Tags tags(
        "<select><case 0,a,0,0><case 1,b,0,0><case 2,c,7,1><case 3,d,0,0>"
        "<case 4,e,0,0><case 5,f,0,0><case 6,g,0,0></select>");
    CChoiceList choices;
    const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
    EXPECT_EQ(choices.GetCount(), 4);
    // Case 2 fails its condition and takes no place, so 0, 1, 3 and 4 are kept, and 5 and 6 are
    // dropped.
    EXPECT_EQ(choices.back().number, 4);
    EXPECT_EQ(block.dropped, 2);
}

TEST_F(SelectBlockTest, TheCaseTextEndsWithItsTag) {
    // Without the comma after the name, the text ends at ">", not in the text
    // after the tag (which would give the name "a-01>text" and read F and V
    // there); the missing F then ends the block.
    Tags tags("<select><case 0,a-01>text,0,0<case 1,b,0,0></select>");
    CChoiceList choices;
    const SelectBlock block = WalkSelectBlock(tags.Get(), 1, vars, choices);
    EXPECT_TRUE(block.closed);
    EXPECT_EQ(block.next, 2u);
    EXPECT_TRUE(choices.empty());
}

TEST_F(SelectBlockTest, AffectionValuesByKind) {
    // Heroine 2: love1 var 7, love2 var 8, love3 var 9.
    vars.SetVar(7, 10);
    vars.SetVar(8, 3);
    vars.SetVar(9, 40);
    // Kind 0 is the sum of love1 and love2, 10 + 3.
    EXPECT_EQ(AffectionValue(vars, 2, 0), 13);
    EXPECT_EQ(AffectionValue(vars, 2, 1), 3);
    EXPECT_EQ(AffectionValue(vars, 2, 2), 10);
    EXPECT_EQ(AffectionValue(vars, 2, 3), 40);
    // Kinds outside 0 to 3 give 0, as does heroine 0 below.
    EXPECT_EQ(AffectionValue(vars, 2, 4), 0);
    EXPECT_EQ(AffectionValue(vars, 2, -1), 0);
    EXPECT_EQ(AffectionValue(vars, 0, 0), 0);
    vars.SetVar(7, INT_MAX);
    vars.SetVar(8, 1);
    // INT_MAX + 1 must wrap; a plain signed addition would be undefined behaviour.
    EXPECT_EQ(AffectionValue(vars, 2, 0), INT_MIN);
}

}  // namespace
