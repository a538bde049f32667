#include "game/shell/plane_loader.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "frame/trace.h"
#include "graphics/picture_file.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

class PlaneLoaderTest : public ::testing::Test {
protected:
    BoundScreen bound;
    TempFolder folder;
    CPlaneLoaderEx list;
};

TEST_F(PlaneLoaderTest, TwoFetchesShareOneSurfaceAndReadTheFileOnce) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 3})), 0);
    CPlane first = list.GetPlane(0);
    ASSERT_EQ(WidthOf(first.get()), 2);
    // A changed file is not read again while the entry stays loaded.
    folder.Write("p0.bmp", MakeBmp(5, 5, std::vector<std::uint32_t>(25, 0)));
    CPlane second = list.GetPlane(0);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(WidthOf(second.get()), 2);
    CPlane third(smart_ptr<CSurface>{});
    EXPECT_EQ(list.GetPlaneTo(third, 0).get(), first.get());
}

TEST_F(PlaneLoaderTest, ReleaseThenFetchBuildsANewSurface) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2})), 0);
    CPlane before = list.GetPlane(0);
    folder.Write("p0.bmp", MakeBmp(4, 4, std::vector<std::uint32_t>(16, 0)));
    EXPECT_EQ(list.Release(0), 0);
    // The old surface's memory is freed, the caller's handle stays usable.
    EXPECT_EQ(WidthOf(before.get()), -1);
    CPlane after = list.GetPlane(0);
    EXPECT_NE(after.get(), before.get());
    EXPECT_EQ(WidthOf(after.get()), 4);
}

TEST_F(PlaneLoaderTest, TrimmingReleasesTheLeastRecentlyUsed) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 3, 4})), 0);
    list.SetCacheMax(2);
    CPlane p0 = list.GetPlane(0);
    CPlane p1 = list.GetPlane(1);
    CPlane p2 = list.GetPlane(2);
    EXPECT_EQ(WidthOf(p0.get()), -1);
    EXPECT_EQ(WidthOf(p1.get()), 3);
    EXPECT_EQ(WidthOf(p2.get()), 4);
    // Fetching entry 1 again makes entry 2 the oldest.
    list.GetPlane(1);
    CPlane again = list.GetPlane(0);
    EXPECT_EQ(WidthOf(again.get()), 2);
    EXPECT_EQ(WidthOf(p2.get()), -1);
    EXPECT_EQ(WidthOf(p1.get()), 3);
}

// Pictures of 10 x 10 pixels, 400 bytes each in the screen's 32-bit form. A
// picture changed on disk shows whether its entry was loaded again.
TEST_F(PlaneLoaderTest, AByteLimitDropsOldPicturesNobodyKeepsAndLoadsThemAgain) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {10, 10, 10, 10})), 0);
    const auto pass = [] {
        for (std::uint32_t f = 0; f < CLoadCache::kRecentFrames; ++f) AdvanceTraceFrame();
    };
    const auto change = [&](int n) {
        folder.Write("p" + std::to_string(n) + ".bmp", MakeBmp(6, 6, std::vector<std::uint32_t>(36, 0)));
    };
    CPlane kept = list.GetPlane(0);
    const std::size_t one = list.GetLoadedBytes();
    ASSERT_GE(one, 400u);
    list.SetByteLimit(2 * one);
    list.GetPlane(1);
    change(0);
    change(1);
    pass();
    // Over the limit: entry 0 is the oldest but a caller keeps it, so 1 goes.
    const CPlane two = list.GetPlane(2);
    EXPECT_EQ(WidthOf(kept.get()), 10) << "a kept picture keeps its pixels";
    EXPECT_EQ(list.GetLoadedBytes(), 2 * one);
    EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 10) << "entry 0 stayed loaded";
    EXPECT_EQ(WidthOf(list.GetPlane(1).get()), 6) << "entry 1 was loaded anew";
    // The pictures in use in the last frames stay, even over the limit.
    EXPECT_GT(list.GetLoadedBytes(), 2 * one);
    EXPECT_EQ(WidthOf(two.get()), 10);
    // Let go and aged, the kept picture goes first (entry 2 is still kept).
    kept = CPlane(smart_ptr<CSurface>());
    pass();
    list.GetPlane(3);
    EXPECT_EQ(list.GetLoadedBytes(), 2 * one);
    EXPECT_EQ(WidthOf(two.get()), 10);
    EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 6) << "entry 0 was loaded anew";
}

TEST_F(PlaneLoaderTest, ANewListDropsThePlanesButCallersKeepTheirs) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 3})), 0);
    CPlane old = list.GetPlane(1);
    ASSERT_EQ(list.Set(WritePictureList(folder, {5, 6, 7}, "other.txt")), 0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(WidthOf(old.get()), 3);
    CPlane fresh = list.GetPlane(1);
    EXPECT_NE(fresh.get(), old.get());
    EXPECT_EQ(WidthOf(fresh.get()), 6);
}

TEST_F(PlaneLoaderTest, KeyIsBlackUnlessTheListWasGivenAColour) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 2})), 0);  // pixel (0, 0) is white
    CPlane plain = list.GetPlane(0);
    EXPECT_EQ(plain->GetColorKey(), 0x000000u);
    list.SetColorKeyRGB(0, 255, 0);
    EXPECT_EQ(plain->GetColorKey(), 0x000000u);  // loaded planes are left alone
    EXPECT_EQ(list.GetPlane(0)->GetColorKey(), 0x000000u);
    EXPECT_EQ(list.GetPlane(1)->GetColorKey(), 0x00FF00u);
}

TEST_F(PlaneLoaderTest, IndicesOutsideTheListAreRefused) {
    EXPECT_THROW(list.GetPlane(0), CIndexOutOfBoundsException);  // no list yet
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 2})), 0);
    for (int n : {-1, 2, 1000}) {
        EXPECT_THROW(list.GetPlane(n), CIndexOutOfBoundsException) << n;
        CPlane out(smart_ptr<CSurface>{});
        EXPECT_THROW(list.GetPlaneTo(out, n), CIndexOutOfBoundsException) << n;
    }
}

TEST_F(PlaneLoaderTest, AMissingPictureGivesAnEmptyPlane) {
    const std::string name = folder.System("missing.bmp") + "\r\n";
    folder.Write("list.txt", Bytes(name.begin(), name.end()));
    ASSERT_EQ(list.Set(folder.System("list.txt")), 0);
    CPlane plane = list.GetPlane(0);
    ASSERT_TRUE(plane);
    EXPECT_EQ(WidthOf(plane.get()), -1);
    // It is tried again once the file is there.
    folder.Write("missing.bmp", MakeBmp(3, 3, std::vector<std::uint32_t>(9, 0)));
    EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 3);
}

class MapToOne : public IndexMap {
public:
    void Map(int& index) override { index = 1; }
};

TEST_F(PlaneLoaderTest, TheIndexMapRedirectsFetches) {
    ASSERT_EQ(list.Set(WritePictureList(folder, {2, 3})), 0);
    list.SetIndexMap(MakeSmart<MapToOne>());
    EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 3);
}

}  // namespace

namespace {

// A picture that does not load is said once, with the list file and the line
// of it that names the picture (comments and empty lines counted), so that
// the author knows which line to mend.
TEST_F(PlaneLoaderTest, AMissingPictureIsSaidOnceWithTheListLineThatNamesIt) {
    const std::string there = folder.System("there.bmp");
    folder.Write("there.bmp", MakeBmp(2, 2, std::vector<std::uint32_t>(4, 0)));
    const std::string text = "// backgrounds\r\n" + there + "\r\n\r\n" + folder.System("gone.bmp") + "\tthe park\r\n";
    folder.Write("asked.txt", Bytes(text.begin(), text.end()));
    ASSERT_EQ(list.Set(folder.System("asked.txt")), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WidthOf(list.GetPlane(1).get()), -1);
    EXPECT_EQ(WidthOf(list.GetPlane(1).get()), -1);
    EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string named = "; named by " + folder.System("asked.txt") + " line 4\n";
    ASSERT_NE(said.find("gone.bmp\" not loaded: not found"), std::string::npos) << said;
    EXPECT_NE(said.find(named), std::string::npos) << said;
    EXPECT_EQ(said.find(named), said.rfind(named)) << "said more than once: " << said;
}

// A list saved as UTF-8 is said as such once, with the conversion (and,
// when it begins with the byte-order mark, the mark's removal and what the
// mark made of its first line).
TEST_F(PlaneLoaderTest, AListSavedAsUTF8IsSaidOnce) {
    for (const bool marked : {false, true}) {
        const std::string text = std::string(marked ? "\xEF\xBB\xBF" : "") + "p0.bmp\t\xE3\x81\x82\r\n";
        const std::string leaf = marked ? "marked.txt" : "utf8.txt";
        folder.Write(leaf, Bytes(text.begin(), text.end()));
        const std::string name = folder.System(leaf);
        testing::internal::CaptureStderr();
        EXPECT_EQ(list.Set(name), 0);
        EXPECT_EQ(list.Set(name), 0);
        const std::string convert = "convert it with iconv -f UTF-8 -t CP932 (lines end in CR LF)\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  marked ? "morvel: " + name +
                               ": saved as UTF-8; lists are Shift-JIS: remove the byte-order mark it begins with, at "
                               "which iconv stops (sed -i '1s/^\\xEF\\xBB\\xBF//' " +
                               name + "), then " + convert + "morvel: " + name +
                               ":1: the file begins with the UTF-8 byte-order mark, which the list reads as text: "
                               "entry 0's name is the mark's three bytes and the name written\n"
                         : "morvel: " + name + ": saved as UTF-8; lists are Shift-JIS: " + convert);
    }
}

}  // namespace

namespace {

// The opens and reads of one file, as the host sees them.
class FileWatch {
public:
    explicit FileWatch(const std::string& hostPath) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, hostPath.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE);
    }
    ~FileWatch() { close(fd_); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Since the last look: the opens, and whether any of its bytes was read.
    struct Seen {
        int opens = 0;
        bool read = false;
    };
    Seen Look() {
        Seen seen;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->mask & IN_OPEN) ++seen.opens;
                if (event->mask & IN_ACCESS) seen.read = true;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

private:
    int fd_;
};

// A background that is no picture, shown for ten frames: its file is opened
// on the first and then only looked at, and it is said once. One beyond the
// bound of a picture file is not read at all, and its message says the bound.
TEST_F(PlaneLoaderTest, AFileThatIsNoPictureIsOpenedOnceAndOneTooLargeIsNeverRead) {
    const struct {
        const char* name;
        std::uintmax_t size;
        bool read;
        std::string said;
    } cases[] = {
        {"zeros.bmp", 20u << 20, true, "not a BMP, JPEG or GIF picture"},
        {"huge.bmp", 100u << 20, false,
         "the file holds 104857600 bytes, more than the 64 MB (67108864 bytes) a picture file may hold; it is not "
         "read"},
        {"vast.bmp", std::uintmax_t(5) << 30, false, "the file holds 5368709120 bytes, more than the 64 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, {});
        std::filesystem::resize_file(folder.Host(c.name), c.size);  // sparse
        const std::string line = folder.System(c.name) + "\r\n";
        folder.Write("list.txt", Bytes(line.begin(), line.end()));
        ASSERT_EQ(list.Set(folder.System("list.txt")), 0);
        FileWatch watch(folder.Host(c.name));
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 10; ++frame) {
            EXPECT_EQ(WidthOf(list.GetPlane(0).get()), -1);
            const FileWatch::Seen seen = watch.Look();
            // On the first frame: the load, and the read that checks the
            // file stayed as it was read before its failure is remembered.
            EXPECT_EQ(seen.opens, frame == 0 ? 2 : 0) << "frame " << frame;
            EXPECT_EQ(seen.read, frame == 0 && c.read) << "frame " << frame;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// A file that was no picture is read again once it changes: rewritten as a
// picture, or, for an entry of an archive, once a loose file stands before
// it or the archive is written anew.
TEST_F(PlaneLoaderTest, APictureThatFailedIsReadAgainOnceItsFileChanges) {
    const std::string oldBase = CFile::GetCurrentDir();
    CFile::SetCurrentDir(folder.SystemFolder());
    const std::string text = "not a picture\r\n";
    const Bytes bad(text.begin(), text.end());
    const Bytes good = MakeBmp(3, 3, std::vector<std::uint32_t>(9, 0x336699));
    const auto archive = [](const Bytes& entry) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(BuildPackArchive(1, {{"a.bmp", entry}}, bytes, error)) << error;
        return Bytes(bytes.begin(), bytes.end());
    };
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"the file", [&] { folder.Write("bg/a.bmp", bad); }, [&] { folder.Write("bg/a.bmp", good); }},
        {"a loose file before the archive's entry", [&] { folder.Write("bg.dat", archive(bad)); },
         [&] { folder.Write("bg/a.bmp", good); }},
        {"the archive", [&] { folder.Write("bg.dat", archive(bad)); }, [&] { folder.Write("bg.dat", archive(good)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.Host("bg"));
        std::filesystem::remove(folder.Host("bg.dat"));
        folder.MakeFolder("bg");
        c.breakIt();
        folder.Write("list.txt", Bytes{'b', 'g', '\\', 'a', '.', 'b', 'm', 'p', '\r', '\n'});
        ASSERT_EQ(list.Set("list.txt"), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WidthOf(list.GetPlane(0).get()), -1);
        EXPECT_EQ(WidthOf(list.GetPlane(0).get()), -1);
        c.mendIt();
        EXPECT_EQ(WidthOf(list.GetPlane(0).get()), 3);
        testing::internal::GetCapturedStderr();
    }
    CFile::SetCurrentDir(oldBase);
}

// A failure is remembered only for the file as it was read: one written anew
// between the failed read and the look at its places (which comes after) is
// not remembered, and so is read again.
TEST_F(PlaneLoaderTest, AFileChangedAfterItsFailedReadIsNotRememberedAsFailed) {
    const std::string text = "not a picture\r\n";
    const Bytes bad(text.begin(), text.end());
    const struct {
        const char* name;
        Bytes after;  // the file once the failed read is done; empty: unchanged
        bool remembered;
    } cases[] = {
        {"unchanged", {}, true},
        {"rewritten as a picture", MakeBmp(3, 3, std::vector<std::uint32_t>(9, 0)), false},
        {"rewritten with other bytes of its size", Bytes(bad.size(), 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string leaf = "changed-" + std::to_string(&c - cases) + ".bmp";
        const std::string name = folder.System(leaf);
        folder.Write(leaf, bad);
        CFile read;
        ASSERT_EQ(read.ReadBounded(name, kMostPictureFileBytes), 0);
        if (!c.after.empty()) folder.Write(leaf, c.after);
        RememberFailedPicture(name, read, 0, -2);
        EXPECT_EQ(RecallFailedPicture(name), c.remembered ? -2 : 0);
    }
}

}  // namespace
