// A picture the game cannot load is said once on stderr, with its name and
// why; the load fails with its usual code and the game goes on.

#include <gtest/gtest.h>

#include <algorithm>

#include "frame/pack_archive.h"
#include "graphics/dib_surface.h"
#include "graphics/voz_format.h"
#include "image_test_support.h"
#include "tests/graphics/jpeg_fixture.h"

namespace {

// A buffer with room for the header and 8 more bytes, allocated whole before WriteHeader fills its
// start through a bare pointer. The bytes after the header stay 0x7F, four for each of the 2x1
// pixels.
Bytes Voz2x1() {
    Bytes b(voz::kHeaderSize + 8, 0x7F);
    voz::WriteHeader(b.data(), {voz::kMagic, 2, 1, 0, 8, 8});
    return b;
}

TEST(PictureLoadReport, EachFaultNamesThePictureAndWhyOnce) {
    TempFolder folder;
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const Bytes bmp = MakeBmp(2, 2, {1, 2, 3, 4});
    // The first 60 bytes keep the BMP signature, so the load gets past recognising the kind and
    // fails on what is missing.
    const Bytes cutBmp(bmp.begin(), bmp.begin() + 60);
    const Bytes cutJpeg(kTwoColourJpeg.begin(), kTwoColourJpeg.end() - 6);
    // A lossy WebP's headers: RIFF, its size, WEBP, then its VP8 chunk.
    Bytes webp = {'R', 'I', 'F', 'F', 56, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 44, 0, 0, 0};
    // The sizes written above agree with this length: 56 plus the 8 bytes of RIFF and size is 64,
    // and so is 44 plus the 20 bytes before the VP8 data.
    webp.resize(64, 0);
    Bytes ogg = {'O', 'g', 'g', 'S', 0, 2};
    ogg.resize(64, 0);
    // Each `why` is matched as the start of the reason, so those ending in a colon leave the
    // detail after it open. A null `bytes` only means the loop writes nothing from the table:
    // voz.bmp is written by name below and folder.bmp is made as a folder.
    const struct {
        const char* name;
        const Bytes* bytes;  // null: no such file
        int code;
        const char* why;
    } cases[] = {
        {"none.bmp", nullptr, -1, "not found, neither as a file nor in an archive"},
        {"voz.bmp", nullptr, -2, "it holds a VOZ picture, which is read only under a .voz name"},
        {"png.bmp", &png, -2, "it is a PNG picture; the game reads BMP, VOZ, JPEG and GIF"},
        {"photo.webp", &webp, -2,
         "it is a WebP picture, a kind the game does not read; the game reads BMP, VOZ, JPEG and GIF"},
        {"cut.bmp", &cutBmp, -2, "damaged or unreadable: "},
        {"cut.jpg", &cutJpeg, -5, "damaged: "},
        {"sound.bmp", &ogg, -2, "it holds Ogg data, not a picture"},
        {"folder.bmp", nullptr, -1, "the file cannot be opened (a folder, not a file) and no archive holds it"},
    };
    folder.MakeFolder("folder.bmp");
    const Bytes voz = Voz2x1();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes) folder.Write(c.name, *c.bytes);
        if (std::string(c.name) == "voz.bmp") folder.Write(c.name, voz);
        const std::string name = folder.System(c.name);
        // The second attempt uses a new surface, so the silence expected of it cannot come from
        // anything the first surface remembers. The code must still be the same both times.
        for (int attempt = 0; attempt < 2; ++attempt) {
            CDIBSurface s(nullptr);
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(s.LoadFromFile(name, Xrgb8888), c.code);
            // Ends the capture, so it has to come before the `continue` below; the next attempt
            // starts its own.
            const std::string said = ::testing::internal::GetCapturedStderr();
            if (attempt == 1) {
                EXPECT_EQ(said, "") << "said again";
                continue;
            }
            // rfind from position 0 finds the text only at the very start. The load is given the
            // System name, while the message must show the Host one.
            EXPECT_EQ(said.rfind("morvel: picture \"" + folder.Host(c.name) + "\" not loaded: " + c.why, 0), 0u)
                << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
    // Damaged data from an archive: the archive is named.
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(
        BuildPackArchive(1, {{"cut.bmp", std::vector<std::uint8_t>(cutBmp.begin(), cutBmp.end())}}, archive, error));
    folder.Write("packed.dat", Bytes(archive.begin(), archive.end()));
    {
        CDIBSurface s(nullptr);
        ::testing::internal::CaptureStderr();
        // No folder "packed" exists: the path leads to the entry cut.bmp inside packed.dat. The
        // loop already reported a cut.bmp, but under another path, so this one is still said.
        EXPECT_EQ(s.LoadFromFile(folder.System("packed\\cut.bmp"), Xrgb8888), -2);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not loaded: damaged or unreadable (its entry in the archive " + folder.Host("packed.dat") +
                            "): "),
                  std::string::npos)
            << said;
    }
    // The same VOZ under its own name loads, and silently.
    folder.Write("good.voz", voz);
    CDIBSurface s(nullptr);
    ::testing::internal::CaptureStderr();
    // These are the bytes that gave -2 as voz.bmp, so only the name decides here.
    EXPECT_EQ(s.LoadFromFile(folder.System("good.voz"), Xrgb8888), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
