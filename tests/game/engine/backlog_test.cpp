#include "game/engine/backlog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The state at the start of text, with a few layout values changed so that a
// copy can be told from a default one.
CTextSource StateAt(const char* text) {
    CTextSource s;
    s.SetText(text);
    s.size = 40;
    s.color = 0x0080FF;
    s.align = 1;
    s.sizeStack = {28, 34};
    return s;
}

std::string TextOf(const smart_ptr<CTextBufferEx>& entry) { return entry ? std::string(entry->Text()) : "<none>"; }

// Adds "m<i><HR>" for i in [first, last) through the to-null form.
void AddMessages(CBackLog& log, int first, int last) {
    for (int i = first; i < last; ++i) {
        const std::string text = "m" + std::to_string(i) + "<HR>";
        CTextSource from = StateAt(text.c_str());
        ASSERT_EQ(log.Add(&from, nullptr), 0);
    }
}

TEST(BackLogTest, AnEntryIsAPrivateCopyWithTheStartStatePointedAtIt) {
    CBackLog log;
    {
        // The scenario's states go away with their text after the Add.
        CTextSource from = StateAt("before|あいう<B>x</B><HR>after");
        from.SetPosition(7);
        CTextSource to = from;
        to.cursor = std::strstr(from.start, "<HR>") + 4;
        to.size = 12;  // the end state is not what is kept
        ASSERT_EQ(log.Add(&from, &to), 0);
    }
    AddMessages(log, 0, 1);
    ASSERT_EQ(log.Older(), 0);
    smart_ptr<CTextBufferEx> entry = log.GetCurrent();
    ASSERT_TRUE(entry);
    EXPECT_EQ(TextOf(entry), "あいう<B>x</B><HR>") << "the message alone, not the rest of its scenario";
    const CTextSource& state = *entry->state;
    EXPECT_EQ(state.start, entry->Text());
    EXPECT_EQ(state.cursor, entry->Text());
    EXPECT_EQ(state.size, 40);
    EXPECT_EQ(state.color, 0x0080FFu);
    EXPECT_EQ(state.align, 1);
    EXPECT_EQ(state.sizeStack, (std::vector<int>{28, 34}));
}

TEST(BackLogTest, WithoutAnEndStateTheMessageRunsThroughTheNextRule) {
    struct Case {
        const char* text;
        int result;
        const char* stored;
    } cases[] = {
        {"abc<HR>def<HR>", 0, "abc<HR>"},
        {"abc<hr>def<HR>", 0, "abc<hr>"},  // the text engine takes either case
        {"<HR>", 0, "<HR>"},
        {"abc<H R>def", 1, nullptr},
        {"abc<HR", 1, nullptr},
        {"", 1, nullptr},
    };
    for (const Case& c : cases) {
        CBackLog log;
        CTextSource from = StateAt(c.text);
        EXPECT_EQ(log.Add(&from, nullptr), c.result) << c.text;
        EXPECT_EQ(log.GetCount(), c.stored ? 1 : 0) << c.text;
        AddMessages(log, 0, 1);
        if (c.stored) {
            ASSERT_EQ(log.Older(), 0);
            EXPECT_EQ(TextOf(log.GetCurrent()), c.stored) << c.text;
        }
    }
}

TEST(BackLogTest, BadRangesStoreNothing) {
    CTextSource from = StateAt("abc<HR>");
    from.SetPosition(3);
    CTextSource before = from;
    before.SetPosition(0);
    CTextSource other = StateAt("abc<HR>");
    other.SetPosition(5);
    CTextSource none;
    CBackLog log;
    EXPECT_EQ(log.Add(&from, &before), 1);  // the end lies before the start
    EXPECT_EQ(log.Add(&from, &other), 1);   // the end lies in another text
    EXPECT_EQ(log.Add(&none, nullptr), 1);  // no text at all
    EXPECT_EQ(log.Add(nullptr, &from), 1);
    EXPECT_EQ(log.Add(&from, &none), 1);
    EXPECT_EQ(log.GetCount(), 0);
    EXPECT_EQ(log.Add(&from, &from), 0);  // an empty message is still a message
    EXPECT_EQ(log.GetCount(), 1);
}

TEST(BackLogTest, DisabledStoresNothingAndSaysSo) {
    CBackLog log;
    log.SetEnabled(false);
    EXPECT_FALSE(log.IsEnabled());
    CTextSource from = StateAt("abc");  // even the missing rule is not looked for
    EXPECT_EQ(log.Add(&from, nullptr), 0);
    EXPECT_EQ(log.GetCount(), 0);
}

TEST(BackLogTest, TheHundredAndFirstMessageDropsTheFirst) {
    CBackLog log;
    EXPECT_EQ(log.GetCapacity(), 100);
    AddMessages(log, 0, 101);
    EXPECT_EQ(log.GetCount(), 100);
    EXPECT_EQ(log.Scroll(99), 0);
    EXPECT_EQ(TextOf(log.GetCurrent()), "m1<HR>");
    EXPECT_EQ(log.Older(), 1);
}

TEST(BackLogTest, ALowerCapacityHoldsFromTheNextAdd) {
    CBackLog log;
    AddMessages(log, 0, 5);
    log.SetCapacity(2);
    EXPECT_EQ(log.GetCount(), 5);
    AddMessages(log, 5, 6);  // one entry per Add would never get back to 2
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.Older(), 0);
    EXPECT_EQ(TextOf(log.GetCurrent()), "m4<HR>");
    EXPECT_EQ(log.Older(), 1);
}

TEST(BackLogTest, OlderNewerAndScrollMoveTheCursor) {
    CBackLog log;
    EXPECT_EQ(log.Older(), 1);  // empty
    EXPECT_EQ(log.Scroll(0), 1);
    EXPECT_FALSE(log.IsBrowsing());

    AddMessages(log, 0, 1);
    EXPECT_EQ(log.Older(), 1);  // only the message on screen
    EXPECT_FALSE(log.IsBrowsing());
    EXPECT_EQ(log.Newer(), 1);  // not browsing

    AddMessages(log, 1, 4);  // m3 (newest) .. m0
    EXPECT_EQ(log.Older(), 0);
    EXPECT_TRUE(log.IsBrowsing());
    EXPECT_EQ(TextOf(log.GetCurrent()), "m2<HR>");
    EXPECT_EQ(log.Newer(), 2);  // back at the message on screen
    EXPECT_EQ(TextOf(log.GetCurrent()), "m3<HR>");
    EXPECT_EQ(log.Newer(), 2);

    EXPECT_EQ(log.Scroll(2), 0);  // browsing goes on from the cursor
    EXPECT_EQ(TextOf(log.GetCurrent()), "m1<HR>");
    EXPECT_EQ(log.Scroll(5), 1);  // stops at the oldest
    EXPECT_EQ(TextOf(log.GetCurrent()), "m0<HR>");
    EXPECT_EQ(log.Older(), 1);
    EXPECT_EQ(log.Newer(), 0);
    EXPECT_EQ(TextOf(log.GetCurrent()), "m1<HR>");

    log.SetBrowsing(false);
    EXPECT_FALSE(log.GetCurrent());  // no entry outside browsing
    EXPECT_EQ(log.Scroll(1), 0);     // a new view starts at the newest again
    EXPECT_EQ(TextOf(log.GetCurrent()), "m2<HR>");
}

TEST(BackLogTest, TheCursorSurvivesTheEntryUnderItBeingDropped) {
    CBackLog log;
    log.SetCapacity(3);
    AddMessages(log, 0, 3);
    ASSERT_EQ(log.Scroll(2), 0);
    ASSERT_EQ(TextOf(log.GetCurrent()), "m0<HR>");
    AddMessages(log, 3, 4);  // m0 goes
    EXPECT_TRUE(log.IsBrowsing());
    EXPECT_EQ(TextOf(log.GetCurrent()), "m1<HR>");
    EXPECT_EQ(log.Older(), 1);
    EXPECT_EQ(log.Newer(), 0);
    EXPECT_EQ(TextOf(log.GetCurrent()), "m2<HR>");

    // With room for nothing, every entry goes at once and browsing ends.
    log.SetCapacity(0);
    AddMessages(log, 4, 8);
    EXPECT_EQ(log.GetCount(), 0);
    EXPECT_FALSE(log.IsBrowsing());
    EXPECT_FALSE(log.GetCurrent());
    EXPECT_EQ(log.Older(), 1);
}

TEST(BackLogTest, ClearEmptiesAndLeavesBrowsing) {
    CBackLog log;
    AddMessages(log, 0, 3);
    ASSERT_EQ(log.Older(), 0);
    smart_ptr<CTextBufferEx> kept = log.GetCurrent();
    log.Clear();
    EXPECT_EQ(log.GetCount(), 0);
    EXPECT_FALSE(log.IsBrowsing());
    EXPECT_FALSE(log.GetCurrent());
    EXPECT_EQ(TextOf(kept), "m1<HR>");  // a handle taken before stays readable
    log.SetBrowsing(true);              // nothing to browse
    EXPECT_FALSE(log.IsBrowsing());
    AddMessages(log, 5, 6);
    log.SetBrowsing(true);
    EXPECT_TRUE(log.IsBrowsing());
    EXPECT_EQ(TextOf(log.GetCurrent()), "m5<HR>");
}

}  // namespace
