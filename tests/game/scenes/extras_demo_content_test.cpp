// The extras on the demo content that morvel-demo writes: every skit's cue
// file parses with its voices present as Ogg files, the staff roll finds
// its pictures and runs its skit, and the gallery's cells find their
// thumbnails.

#include <gtest/gtest.h>

#include <string>

#include "frame/file.h"
#include "game/scenes/cg_gallery_scene.h"
#include "game/scenes/grid_item_frame.h"
#include "game/scenes/select_items.h"
#include "game/scenes/skit_voices.h"
#include "game/scenes/staff_roll_scene.h"
#include "game/scenes/voice_cue_player.h"
#include "game/shell/game_vars.h"
#include "game/shell/playback_names.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

// Puts the demo content into the folder, packed files loose beside the
// others.
bool WriteDemo(const std::string& folder) {
    std::string why;
    const bool copied = CopyDemoContent(folder, folder, &why);
    // The ASSERT macros work only in functions that return void, so the helper records the failure
    // with EXPECT and leaves it to the caller's ASSERT_TRUE to stop the test.
    EXPECT_TRUE(copied) << why;
    return copied;
}

TEST(ExtrasDemoContent, SkitsParseAndTheirVoicesAreOggFiles) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // The skip returns from this lambda, so nothing below runs when there is no content to
        // copy.
        if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
        ASSERT_TRUE(WriteDemo(rig.folder.host()));
        for (int h = 0; h < 4; ++h) {
            // The name loses its first two characters because the folder takes paths relative to
            // itself, like the snd/manzai one below.
            const std::string file = rig.folder.Get(SkitCueFile(h).substr(2));
            ASSERT_FALSE(file.empty()) << h;
            EXPECT_NE(file.find("\r\n"), std::string::npos);
            int cues = 0, last = 0;
            std::size_t at = 0;
            // Walks the file by its CRLF line ends; end + 2 steps over both characters. Text after
            // the last line end is not looked at, so a cue there would be missed.
            for (std::size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
                CueRecord cue;
                // Lines that hold no cue are passed over without a failure; the minimum of three
                // cues below catches a file in which hardly anything parses.
                if (!CVoiceCuePlayer::ParseCueLine(file.substr(at, end - at).c_str(), cue)) continue;
                ++cues;
                // Takes the largest time rather than the last one read, so the order of the lines
                // does not matter.
                last = std::max(last, cue.time);
                const std::string voice = rig.folder.Get("snd/manzai/" + cue.name + ".ogg");
                // An Ogg file begins with the four letters OggS; the size check after it rules out
                // a bare header.
                EXPECT_EQ(voice.substr(0, 4), "OggS") << cue.name;
                EXPECT_GT(voice.size(), 1000u) << cue.name;
            }
            EXPECT_GE(cues, 3) << h;
            EXPECT_GT(last, 0);
            EXPECT_LE(last, 300) << "a skit under the staff roll stays short";
            // A player without a sound factory can still load a cue file and tell its last time,
            // which must agree with the one found by hand above.
            CVoiceCuePlayer player{smart_ptr<CSoundFactory>()};
            player.LoadCueFile(SkitCueFile(h));
            EXPECT_EQ(player.GetLastCueTime(), last) << h;
        }
    });
}

TEST(ExtrasDemoContent, StaffRollAndGalleryFindTheirPictures) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
        ASSERT_TRUE(WriteDemo(rig.folder.host()));
        rig.Vars().SetVar(83, 6);
        CStaffRollScene* roll = rig.Start<CStaffRollScene>();
        ASSERT_NE(roll, nullptr);
        for (int i = 0; i < kRollPictureCount; ++i) EXPECT_TRUE(HasPicture(roll->GetRollPicture(i))) << i;
        // The roll outlasts its skit by 30 steps: a last cue at 120 would give 150.
        EXPECT_EQ(roll->GetSteps(), roll->GetCuePlayer()->GetLastCueTime() + 30);

        rig.Vars().SetFlag(1100, 1);
        CCGGalleryScene* gallery = rig.Start<CCGGalleryScene>();
        ASSERT_NE(gallery, nullptr);
        // Ten pages of eight cells make 80 thumbnails, looked up page by page because the same
        // eight cells are refilled.
        for (int page = 0; page < 10; ++page) {
            gallery->SetPage(page);
            for (int k = 0; k < 8; ++k) EXPECT_TRUE(HasPicture(gallery->GetCell(k)->GetThumbnail())) << page << k;
        }
        EXPECT_FALSE(rig.folder.Get("res/bg/cg_n001.bmp").empty());
    });
}

TEST(ExtrasDemoContent, EveryReplayHasItsScenario) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
        ASSERT_TRUE(WriteDemo(rig.folder.host()));
        std::vector<std::string> names;
        for (int i = 0; i < kRecollectionSceneCount; ++i) names.push_back(RecollectionReplayName(i));
        // IsEntry turns down two of the forty values, which leaves the 38 album entries counted
        // below.
        for (int v = 0; v < 40; ++v)
            if (CAlbumItem::IsEntry(v)) names.push_back(AlbumScenarioName(v));
        for (int h = 1; h <= 4; ++h) names.push_back("kaitui" + std::to_string(h));
        // Holds the list to 83 names, so the loop below cannot pass merely because a table came
        // back short or empty.
        ASSERT_EQ(names.size(), 41u + 38u + 4u);
        for (const std::string& name : names) {
            const std::string text = rig.folder.Get(ReplayScenarioPath(name).substr(2));
            EXPECT_NE(text.find("<HR>\r\n"), std::string::npos) << name;
            // The closing tags show that the scenario was written to its end and not cut off.
            EXPECT_NE(text.find("</body></html>"), std::string::npos) << name;
        }
    });
}

}  // namespace
