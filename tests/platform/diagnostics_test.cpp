// Messages on standard error: each key once, and a flood of one content
// file's mistakes cut to its first ones, with how many more were counted.
#include "platform/diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(Diagnostics, AKeyIsSaidOnce) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::ReportErrorOnce("once:a", "a"));
    EXPECT_FALSE(platform::ReportErrorOnce("once:a", "a again"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvel: a\n");
}

TEST(Diagnostics, AFloodOfOneFilesMistakesIsCutAndCounted) {
    ::testing::internal::CaptureStderr();
    {
        const platform::ReportSource source("scenario/flood.html");
        for (int round = 0; round < 2; ++round)  // the same mistakes met twice count once
            for (int n = 0; n < 250; ++n)
                platform::ReportErrorOnce("flood:" + std::to_string(n), "scenario/flood.html:" + std::to_string(n));
        {
            // Another file's mistakes have their own share, inside the first.
            const platform::ReportSource inner("cfg/bg_list.txt");
            for (int n = 0; n < 5; ++n)
                platform::ReportErrorOnce("list:" + std::to_string(n), "list " + std::to_string(n));
        }
    }
    // No file: never cut.
    for (int n = 0; n < 150; ++n) platform::ReportErrorOnce("free:" + std::to_string(n), "free");
    const std::string during = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(during), platform::kShownPerSource + 5 + 150);
    EXPECT_NE(during.find("morvel: scenario/flood.html:99\n"), std::string::npos);
    EXPECT_EQ(during.find("morvel: scenario/flood.html:100\n"), std::string::npos);

    ::testing::internal::CaptureStderr();
    platform::ReportHeldBackMistakes();
    platform::ReportHeldBackMistakes();  // said once
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvel: scenario/flood.html: 150 more mistakes of this file not shown (the first 100 were)\n");

    // The file's later mistakes are counted again, and said at the next end.
    ::testing::internal::CaptureStderr();
    {
        const platform::ReportSource source("scenario/flood.html");
        platform::ReportErrorOnce("flood:7", "seen before");
        platform::ReportErrorOnce("flood:new", "new");
    }
    platform::ReportHeldBackMistakes();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvel: scenario/flood.html: 1 more mistake of this file not shown (the first 100 were)\n");
}

// A message made only when it is written: of a flood, the messages held
// back and those said before are never made.
TEST(Diagnostics, AMessageHeldBackOrSaidBeforeIsNeverMade) {
    int made = 0;
    const auto report = [&](int n) {
        return platform::ReportErrorOnce("made:" + std::to_string(n), [&] {
            ++made;
            return "scenario/made.html:" + std::to_string(n);
        });
    };
    ::testing::internal::CaptureStderr();
    {
        const platform::ReportSource source("scenario/made.html");
        for (int round = 0; round < 2; ++round)
            for (int n = 0; n < 300; ++n) EXPECT_EQ(report(n), round == 0 && n < platform::kShownPerSource);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(made, platform::kShownPerSource);
    EXPECT_EQ(Lines(said), platform::kShownPerSource);
    EXPECT_NE(said.find("morvel: scenario/made.html:99\n"), std::string::npos);

    ::testing::internal::CaptureStderr();
    platform::ReportHeldBackMistakes();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvel: scenario/made.html: 200 more mistakes of this file not shown (the first 100 were)\n");
}

}  // namespace
