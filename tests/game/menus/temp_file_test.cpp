// The temporary plane backup: pixels through a file and back, the file gone
// afterwards, one restore per backup, and failures that leave the plane
// alone.
#include "game/menus/temp_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/file_name_bounds.h"
#include "graphics/plane.h"
#include "platform/file_system.h"
#include "tests/graphics/image_test_support.h"

namespace {

// A screen whose pixel type the test switches.
using SwitchingScreen = FakeScreen;

// Points the host's temporary folder at a folder of the test for its length.
class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old, hadTmp_ = true;
        folder_.MakeFolder("tmp");
        ::setenv("TMPDIR", folder_.Host("tmp").c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        CThreadLocalPlaneFactory.ReleaseThread();
    }

    // The names of the files in the temporary folder.
    std::vector<std::string> TempFiles() const { return Entries(folder_.Host("tmp")); }
    static std::vector<std::string> Entries(const std::string& hostFolder) {
        std::vector<std::string> names;
        if (DIR* dir = opendir(hostFolder.c_str())) {
            while (dirent* e = readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(dir);
        }
        return names;
    }

    // A w x h plane made by the thread's factory, in the screen's type.
    static CPlane MakePlane(int w, int h, bool alpha = false) {
        CPlane plane;
        auto* dib = dynamic_cast<CDIBSurface*>(plane.get());
        EXPECT_NE(dib, nullptr);
        if (dib) {
            EXPECT_EQ(dib->CreateSurface(w, h, alpha), 0);
        }
        return plane;
    }

    TempFolder folder_;

private:
    std::string oldTmp_;
    bool hadTmp_ = false;
};

// Raw pixel bytes with every bit a 24-bit file can carry for the type varied
// from pixel to pixel; the bits it cannot carry (unused bits, alpha) kept 0.
void Scribble(CSurface& s, std::uint32_t seed) {
    CSurfaceInfo* info = s.GetSurfaceInfo();
    const int bpp = info->GetBytesPerPixel();
    std::uint32_t state = seed;
    for (int y = 0; y < info->height; ++y)
        for (int x = 0; x < info->width; ++x) {
            std::uint8_t* p = info->PixelAddress(x, y);
            for (int k = 0; k < bpp; ++k) {
                state = state * 1103515245u + 12345u;
                p[k] = static_cast<std::uint8_t>(state >> 16);
            }
            if (info->type == Rgb555) p[1] &= 0x7F;
            if (info->type == Xrgb8888 || IsAlphaType(info->type)) p[3] = 0;
        }
}

std::vector<std::uint8_t> RawPixels(CSurface& s) {
    CSurfaceInfo* info = s.GetSurfaceInfo();
    std::vector<std::uint8_t> bytes;
    if (!info->hasMemory || !info->bits) return bytes;  // no pixels: nothing to compare
    const int rowBytes = info->width * info->GetBytesPerPixel();
    for (int y = 0; y < info->height; ++y) {
        const std::uint8_t* row = info->PixelAddress(0, y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

std::uint32_t Pixel(CSurface& s, int x, int y) {
    std::uint32_t p = 0;
    s.GetSurfaceInfo()->ReadPixel(x, y, &p);
    return p;
}

TEST_F(TempFileTest, PixelsComeBackExactlyAndTheFileGoes) {
    for (SurfaceType type : {Rgb565, Rgb555, Rgb888, Xrgb8888}) {
        FakeScreen screen(type);
        CPlaneFactory::BindToThread(&screen);
        CPlane plane = MakePlane(13, 7);  // odd width: padded bitmap rows
        ASSERT_EQ(plane->GetSurfaceType(), type);
        Scribble(*plane, 1 + static_cast<std::uint32_t>(type));
        const std::vector<std::uint8_t> before = RawPixels(*plane);
        {
            CTempFile backup(plane, "mor");
            const std::vector<std::string> files = TempFiles();
            ASSERT_EQ(files.size(), 1u) << type;
            EXPECT_EQ(files[0].rfind("mor", 0), 0u) << files[0];
            Scribble(*plane, 99);  // what a display change leaves behind
            ASSERT_NE(RawPixels(*plane), before);
            EXPECT_EQ(backup.Remove(), 1) << type;
            EXPECT_EQ(RawPixels(*plane), before) << type;
            EXPECT_TRUE(TempFiles().empty()) << type;

            // Remove runs once: neither a second call nor the destructor
            // reads or deletes the file again, even when the name is in use
            // once more.
            Scribble(*plane, 7);
            const std::vector<std::uint8_t> later = RawPixels(*plane);
            folder_.Write("tmp/" + files[0], MakeBmp(13, 7, std::vector<std::uint32_t>(91, 0x102030)));
            EXPECT_EQ(backup.Remove(), 0);
            EXPECT_EQ(RawPixels(*plane), later);
        }
        EXPECT_EQ(RawPixels(*plane).size(), before.size());
        EXPECT_NE(RawPixels(*plane), before) << "the destructor restored a second time";
        EXPECT_EQ(TempFiles().size(), 1u) << "the new file with the old name was deleted";
        for (const std::string& left : TempFiles()) std::remove(folder_.Host("tmp/" + left).c_str());
        CThreadLocalPlaneFactory.ReleaseThread();
    }
}

// The game reads its content only from its folder; the temporary folder
// lies elsewhere, and the backup is the game's own file, not content: it
// comes back while reads are bound, and nothing is said.
TEST_F(TempFileTest, ThePixelsComeBackWhileReadsAreBoundToTheGameFolder) {
    FakeScreen screen(Xrgb8888);
    CPlaneFactory::BindToThread(&screen);
    folder_.MakeFolder("game");
    const std::string oldBase = CFile::GetCurrentDir();
    CFile::SetCurrentDir(platform::SystemPathFromHost(folder_.Host("game")));
    BindReadsToGameFolder(true);
    CPlane plane = MakePlane(16, 9);
    Scribble(*plane, 5);
    const std::vector<std::uint8_t> before = RawPixels(*plane);
    ::testing::internal::CaptureStderr();
    int restored = 0;
    {
        CTempFile backup(plane, "mor");
        Scribble(*plane, 6);
        restored = backup.Remove();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    BindReadsToGameFolder(false);
    CFile::SetCurrentDir(oldBase);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(RawPixels(*plane), before);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(TempFileTest, TheDestructorRestoresAndDeletes) {
    FakeScreen screen(Rgb565);
    CPlaneFactory::BindToThread(&screen);
    CPlane plane = MakePlane(8, 4);
    Scribble(*plane, 5);
    const std::vector<std::uint8_t> before = RawPixels(*plane);
    {
        CTempFile backup(plane, "mor");
        plane->SetFillColor(0);
        plane->Clear(nullptr);
    }
    EXPECT_EQ(RawPixels(*plane), before);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(TempFileTest, NestedBackupsUseTwoFilesAcrossADisplayChange) {
    SwitchingScreen screen(Rgb565);
    CPlaneFactory::BindToThread(&screen);
    TempFolder pictures;
    pictures.Write("bg.bmp", MakeBmp(2, 2, {0xF80000, 0x00FC00, 0x0000F8, 0xF8FCF8}));

    // A background loaded from a picture and then darkened, and a composed
    // capture that exists in no file.
    CPlane background;
    ASSERT_EQ(background->Load(pictures.System("bg.bmp")), 0);
    ASSERT_EQ(background->FadeEffect(128, nullptr), 0);
    const std::uint32_t darkened[4] = {Pixel(*background, 0, 0), Pixel(*background, 1, 0), Pixel(*background, 0, 1),
                                       Pixel(*background, 1, 1)};
    ASSERT_NE(darkened[0], 0xF80000u);
    CPlane capture = MakePlane(3, 1);
    const std::uint16_t captured[3] = {0xF81F, 0x07E0, 0x1234};
    std::memcpy(capture->GetSurfaceInfo()->PixelAddress(0, 0), captured, sizeof captured);
    const std::uint32_t capturedRgb[3] = {Pixel(*capture, 0, 0), Pixel(*capture, 1, 0), Pixel(*capture, 2, 0)};

    {
        CTempFile keepBackground(background, "mor");
        CTempFile keepCapture(capture, "mor");
        const std::vector<std::string> files = TempFiles();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_NE(files[0], files[1]);

        screen.Switch(Xrgb8888);
        // The change reloaded the picture undarkened and re-made the capture empty.
        EXPECT_EQ(Pixel(*background, 0, 0), 0xF80000u);
        EXPECT_EQ(capture->GetSurfaceType(), Xrgb8888);

        EXPECT_EQ(keepCapture.Remove(), 1);
        EXPECT_EQ(keepBackground.Remove(), 1);
    }
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(background->GetSurfaceType(), Xrgb8888);
    EXPECT_EQ(capture->GetSurfaceType(), Xrgb8888);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(*background, i % 2, i / 2), darkened[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(*capture, i, 0), capturedRgb[i]) << i;

    // The plane is still the picture it was, not the deleted backup: the next
    // display change reloads the picture instead of losing the plane.
    auto* dib = dynamic_cast<CDIBSurface*>(background.get());
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->GetFileName(), pictures.System("bg.bmp"));
    screen.Switch(Rgb565);
    EXPECT_EQ(Pixel(*background, 0, 0), 0xF80000u);
    CThreadLocalPlaneFactory.ReleaseThread();
}

TEST_F(TempFileTest, AnAlphaPlaneKeepsItsTypeAndComesBackOpaque) {
    FakeScreen screen(Xrgb8888);
    CPlaneFactory::BindToThread(&screen);
    CPlane plane = MakePlane(5, 3, true);
    ASSERT_EQ(plane->GetSurfaceType(), Argb8888);
    Scribble(*plane, 11);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) plane->GetSurfaceInfo()->PixelAddress(x, y)[3] = 0x40;
    std::vector<std::uint8_t> expected = RawPixels(*plane);
    for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 0xFF;

    CTempFile backup(plane, "mor");
    Scribble(*plane, 12);
    EXPECT_EQ(backup.Remove(), 1);
    EXPECT_EQ(plane->GetSurfaceType(), Argb8888);
    EXPECT_EQ(RawPixels(*plane), expected);
}

TEST_F(TempFileTest, APlaneOfAnotherSizeGetsTheSavedSizeBack) {
    FakeScreen screen(Xrgb8888);
    CPlaneFactory::BindToThread(&screen);
    CPlane plane = MakePlane(6, 2);
    Scribble(*plane, 3);
    const std::vector<std::uint8_t> before = RawPixels(*plane);
    CTempFile backup(plane, "mor");
    ASSERT_EQ(plane->Resize(2, 9), 0);
    EXPECT_EQ(backup.Remove(), 1);
    int w = 0, h = 0;
    ASSERT_EQ(plane->GetSize(&w, &h), 0);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(RawPixels(*plane), before);
}

TEST_F(TempFileTest, ABackupThatCannotBeMadeLeavesThePlaneAlone) {
    FakeScreen screen(Xrgb8888);
    CPlaneFactory::BindToThread(&screen);
    struct Case {
        const char* what;
        const char* tmpdir;  // null: the test's folder
        const char* prefix;
        bool emptyPlane;
    } cases[] = {
        {"no temporary folder", "/nonexistent-morvel-folder", "mor", false},
        {"a prefix that leaves the folder", nullptr, "../mor", false},
        {"a prefix with a backslash", nullptr, "..\\mor", false},
        {"a plane without pixels", nullptr, "mor", true},
    };
    for (const Case& c : cases) {
        if (c.tmpdir) ::setenv("TMPDIR", c.tmpdir, 1);
        CPlane plane;
        if (!c.emptyPlane) {
            plane = MakePlane(4, 4);
            Scribble(*plane, 1);
        }
        CTempFile backup(plane, c.prefix);
        EXPECT_TRUE(TempFiles().empty()) << c.what;
        EXPECT_EQ(Entries(folder_.Host("")), std::vector<std::string>{"tmp"}) << c.what << ": nothing beside it";
        if (!c.emptyPlane) Scribble(*plane, 2);
        const std::vector<std::uint8_t> now = c.emptyPlane ? std::vector<std::uint8_t>() : RawPixels(*plane);
        EXPECT_EQ(backup.Remove(), 0) << c.what;
        if (!c.emptyPlane) {
            EXPECT_EQ(RawPixels(*plane), now) << c.what << ": the plane keeps what it holds";
        }
        ::setenv("TMPDIR", folder_.Host("tmp").c_str(), 1);
    }
    // An empty handle is no plane at all.
    CTempFile none(CPlane(smart_ptr<CSurface>()), "mor");
    EXPECT_EQ(none.Remove(), 0);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(TempFileTest, ABackupThatDoesNotReadBackLeavesThePlaneAndStillGoes) {
    FakeScreen screen(Rgb565);
    CPlaneFactory::BindToThread(&screen);
    struct Case {
        const char* what;
        Bytes contents;  // empty: the file is deleted
    } cases[] = {
        {"deleted behind its back", {}},
        {"cut short", MakeBmp(4, 4, std::vector<std::uint32_t>(16, 0x123456))},
        {"not a picture", Bytes(80, 0x5A)},
    };
    cases[1].contents.resize(60);
    for (Case& c : cases) {
        CPlane plane = MakePlane(4, 4);
        Scribble(*plane, 1);
        CTempFile backup(plane, "mor");
        std::vector<std::string> files = TempFiles();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = "tmp/" + files[0];
        if (c.contents.empty())
            std::remove(folder_.Host(name).c_str());
        else
            folder_.Write(name, c.contents);

        Scribble(*plane, 2);
        const std::vector<std::uint8_t> now = RawPixels(*plane);
        EXPECT_EQ(backup.Remove(), 0) << c.what;
        EXPECT_EQ(RawPixels(*plane), now) << c.what << ": the plane keeps what it holds";
        EXPECT_TRUE(TempFiles().empty()) << c.what;
    }
}

}  // namespace
