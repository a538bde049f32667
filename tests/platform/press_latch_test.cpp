// A key between two reads of its state: each press shows as exactly one
// up-to-down change over the reads, however short it was and wherever it
// fell between them.
#include "platform/press_latch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run of reads. Each step is the events since the previous read ("d" a
// press, "u" a release, in order) and the state the read finds.
struct Step {
    std::string events;
    bool held;
};

std::vector<bool> Reads(const std::vector<Step>& steps) {
    PressLatch latch;
    std::vector<bool> reads;
    for (const Step& step : steps) {
        for (char e : step.events) latch.Note(e == 'd');
        reads.push_back(latch.Read(step.held));
    }
    return reads;
}

TEST(PressLatch, EveryPressIsOneChangeFromUpToDown) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<bool> reads;
    };
    const Case cases[] = {
        {"no events: the state as read",
         {{"", false}, {"", true}, {"", true}, {"", false}},
         {false, true, true, false}},
        {"a press held over reads", {{"d", true}, {"", true}, {"u", false}}, {true, true, false}},
        {"a tap between two reads", {{"", false}, {"du", false}, {"", false}}, {false, true, false}},
        {"two taps between two reads count once", {{"dudu", false}, {"", false}}, {true, false}},
        {"released and pressed again while down at both reads: the release, then the press",
         {{"d", true}, {"ud", true}, {"", true}, {"u", false}},
         {true, false, true, false}},
        {"released and tapped again: the release, then the tap",
         {{"d", true}, {"udu", false}, {"", false}},
         {true, false, true, false}},
        {"a release alone", {{"d", true}, {"u", false}, {"", false}}, {true, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps = c.steps;
        // Reads with nothing new until the expected reads are all made.
        while (steps.size() < c.reads.size()) steps.push_back({"", steps.back().held});
        EXPECT_EQ(Reads(steps), c.reads) << c.what;
    }
}

TEST(PressLatch, ResetForgetsEventsAndTheHeldBackPress) {
    PressLatch latch;
    latch.Note(true);
    latch.Reset();
    EXPECT_FALSE(latch.Read(false)) << "a press before the reset";
    latch.Note(true);
    EXPECT_TRUE(latch.Read(true));
    latch.Note(false);
    latch.Note(true);
    EXPECT_FALSE(latch.Read(true));
    latch.Reset();
    EXPECT_FALSE(latch.Read(false)) << "the held-back press went with the reset";
}

}  // namespace
