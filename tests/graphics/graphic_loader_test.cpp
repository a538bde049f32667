// The loader's order and codes, the surface load road through each decoder,
// and damaged pictures failing with the documented codes.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "frame/file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "image_test_support.h"

namespace {

Bytes VozFile(std::uint32_t w, std::uint32_t h, const Bytes& bgra) {
    Bytes b(24, 0);
    Put32(b, 0, 0x00616779);
    Put32(b, 4, w);
    Put32(b, 8, h);
    Put32(b, 16, w * h * 4);
    Put32(b, 20, std::uint32_t(bgra.size()));
    b.insert(b.end(), bgra.begin(), bgra.end());
    return b;
}

struct Loaded {
    int load = -99;
    std::string decoder;
    int width = 0, height = 0;
};

Loaded LoadNamed(const TempFolder& folder, const std::string& name) {
    CFile file;
    Loaded r;
    if (file.Read(folder.System(name)) != 0) return r;
    CGraphicLoader loader;
    r.load = loader.Load(&file);
    r.decoder = loader.DecoderName();
    loader.GetSize(&r.width, &r.height);
    return r;
}

TEST(GraphicLoader, OrderOfTheDecoders) {
    TempFolder folder;
    // 53 bytes beginning "BM" are not a BMP, nor anything else.
    Bytes short53(53, 0);
    short53[0] = 'B', short53[1] = 'M';
    folder.Write("short.bmp", short53);
    EXPECT_EQ(LoadNamed(folder, "short.bmp").load, 1);

    folder.Write("p.bmp", MakeBmp(2, 3, {0, 0, 0, 0, 0, 0}));
    Loaded bmp = LoadNamed(folder, "p.bmp");
    EXPECT_EQ(bmp.load, 0);
    EXPECT_EQ(bmp.decoder, "BMP");
    EXPECT_EQ(bmp.width, 2);
    EXPECT_EQ(bmp.height, 3);

    // VOZ needs its extension, in any case, and its magic.
    const Bytes voz = VozFile(1, 1, {1, 2, 3, 4});
    folder.Write("a.VOZ", voz);
    folder.Write("a.voz.bin", voz);
    EXPECT_EQ(LoadNamed(folder, "a.VOZ").decoder, "VOZ");
    EXPECT_EQ(LoadNamed(folder, "a.voz.bin").load, 1);
    Bytes noMagic = voz;
    noMagic[0] = 'x';
    folder.Write("b.voz", noMagic);
    EXPECT_EQ(LoadNamed(folder, "b.voz").load, 1);

    // A BMP named .voz is still a BMP: BMP is tried first.
    folder.Write("c.voz", MakeBmp(1, 1, {0}));
    EXPECT_EQ(LoadNamed(folder, "c.voz").decoder, "BMP");
}

TEST(GraphicLoader, EightBitBmpIsPaintedNotDecodedDirectly) {
    TempFolder folder;
    folder.Write("p8.bmp", MakeBmp(3, 1, {0, 1, 2}, {0x112233, 0x445566, 0x778899}));
    CFile file;
    ASSERT_EQ(file.Read(folder.System("p8.bmp")), 0);
    CGraphicLoader loader;
    ASSERT_EQ(loader.Load(&file), 0);
    CDIBSurface target(nullptr);
    ASSERT_EQ(target.CreateSurface(3, 1, Xrgb8888), 0);
    CSurfaceInfo* info = target.GetSurfaceInfo();
    info->Lock();
    EXPECT_EQ(loader.DecodeTo(info), 3);
    info->Unlock();

    ASSERT_EQ(target.LoadFromFile(folder.System("p8.bmp"), Xrgb8888), 0);
    std::uint32_t pixel = 0;
    info->ReadPixel(2, 0, &pixel);
    EXPECT_EQ(pixel, 0x778899u);
}

TEST(GraphicLoader, TopDownAndBottomUpBmpLoadAlike) {
    TempFolder folder;
    Bytes bottomUp = MakeBmp(1, 2, {0xFF0000, 0x0000FF});
    Bytes topDown = bottomUp;
    Put32(topDown, 22, std::uint32_t(-2));
    std::swap_ranges(topDown.begin() + 54, topDown.begin() + 58, topDown.begin() + 58);
    folder.Write("up.bmp", bottomUp);
    folder.Write("down.bmp", topDown);
    for (const char* name : {"up.bmp", "down.bmp"}) {
        SCOPED_TRACE(name);
        CDIBSurface s(nullptr);
        ASSERT_EQ(s.LoadFromFile(folder.System(name), Rgb565), 0);
        std::uint32_t top = 0, bottom = 0;
        s.GetSurfaceInfo()->ReadPixel(0, 0, &top);
        s.GetSurfaceInfo()->ReadPixel(0, 1, &bottom);
        EXPECT_EQ(top, 0xF80000u);
        EXPECT_EQ(bottom, 0x0000F8u);
    }
}

TEST(GraphicLoader, LoadFromFileCodes) {
    TempFolder folder;
    CDIBSurface s(nullptr);
    EXPECT_EQ(s.LoadFromFile(folder.System("missing.bmp"), Xrgb8888), -1);

    folder.Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(s.LoadFromFile(folder.System("text.txt"), Xrgb8888), -2);

    folder.Write("p.bmp", MakeBmp(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(s.LoadFromFile(folder.System("p.bmp"), ReservedType9), -3);
    EXPECT_EQ(s.LoadFromFile(folder.System("p.bmp"), Pal8), -3);

    // A damaged VOZ header is no picture at all.
    Bytes badHeader = VozFile(2, 2, Bytes(16, 9));
    Put32(badHeader, 16, 17);  // unpacked size is not w x h x 4
    folder.Write("h.voz", badHeader);
    EXPECT_EQ(s.LoadFromFile(folder.System("h.voz"), Xrgb8888), -2);
    Bytes huge = VozFile(2, 2, Bytes(16, 9));
    Put32(huge, 4, 0x40000000);
    folder.Write("w.voz", huge);
    EXPECT_EQ(s.LoadFromFile(folder.System("w.voz"), Xrgb8888), -2);

    // Packed data that ends before the picture: not painted, and the surface
    // is cleared with its fill colour rather than left half decoded.
    Bytes cut = VozFile(4, 4, {0x00, 1, 2, 3, 4, 5, 6, 7, 8});  // one flag byte of literals, then nothing
    Put32(cut, 12, 1);
    folder.Write("cut.voz", cut);
    s.SetFillColor(0xFF123456);
    EXPECT_EQ(s.LoadFromFile(folder.System("cut.voz"), Xrgb8888), -5);
    std::uint32_t pixel = 0;
    s.GetSurfaceInfo()->ReadPixel(0, 0, &pixel);
    EXPECT_EQ(pixel, 0xFF123456u);
}

TEST(GraphicLoader, TruncatedAndHostileBmpsNeverDecode) {
    TempFolder folder;
    Bytes good = MakeBmp(4, 4, std::vector<std::uint32_t>(16, 0x808080));
    struct Case {
        const char* name;
        std::size_t keep;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"cut pixels", good.size() - 5, 0, 0},
        {"offset past the end", good.size(), 10, 0xFFFFFF00u},
        {"negative width", good.size(), 18, std::uint32_t(-4)},
        {"height beyond the data", good.size(), 22, 4000},
        {"most negative height", good.size(), 22, 0x80000000u},
        {"bit count 0", good.size(), 28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
        if (c.at) {
            if (c.at == 28)
                Put16(bad, c.at, c.value);
            else
                Put32(bad, c.at, c.value);
        }
        folder.Write("bad.bmp", bad);
        CDIBSurface s(nullptr);
        EXPECT_EQ(s.LoadFromFile(folder.System("bad.bmp"), Xrgb8888), -2);
        EXPECT_EQ(s.GetSurfaceInfo()->hasMemory, false);
    }
}

TEST(GraphicLoader, PaletteComesFromTheBmpTableWithinTheFile) {
    TempFolder folder;
    folder.Write("p.bmp", MakeBmp(1, 1, {0}, {0x102030, 0x405060}));
    CFile file;
    ASSERT_EQ(file.Read(folder.System("p.bmp")), 0);
    CGraphicLoader loader;
    ASSERT_EQ(loader.Load(&file), 0);
    PaletteEntry entries[256];
    ASSERT_EQ(loader.GetPalette(entries), 0);
    EXPECT_EQ(entries[3].red, 3);
    EXPECT_EQ(entries[3].flags, kPaletteExplicit);
    EXPECT_EQ(entries[250].red, 250);
    EXPECT_EQ(entries[10].red, 0x10);
    EXPECT_EQ(entries[10].blue, 0x30);
    EXPECT_EQ(entries[11].green, 0x50);
    EXPECT_EQ(entries[11].flags, kPaletteReserved | kPaletteNoCollapse);
    EXPECT_EQ(entries[12].red, 0);  // only the two entries in use
    EXPECT_EQ(entries[12].flags, 0);

    folder.Write("q.bmp", MakeBmp(1, 1, {0}));
    ASSERT_EQ(file.Read(folder.System("q.bmp")), 0);
    ASSERT_EQ(loader.Load(&file), 0);
    EXPECT_EQ(loader.GetPalette(entries), 2);
    CGraphicLoader empty;
    EXPECT_EQ(empty.GetPalette(entries), 1);
}

// "MVT1" pictures are read by the sample plug-in, built beside the tests.
Bytes MvtFile(std::uint32_t w, std::uint32_t h, const Bytes& rgb, std::size_t padTo = 2048) {
    Bytes f = {'M', 'V', 'T', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    Put32(f, 4, w);
    Put32(f, 8, h);
    f.insert(f.end(), rgb.begin(), rgb.end());
    f.resize(std::max(f.size(), padTo), 0);
    return f;
}

TEST(GraphicLoader, PluginFromTheSpiFolderPaintsThePicture) {
    TempFolder folder;
    folder.MakeFolder("SPI");
    {
        std::ifstream in(TestProgramFolder() + "ifmvt.so", std::ios::binary);
        ASSERT_TRUE(in) << "the sample plug-in is built with the tests";
        std::ofstream out(folder.Host("SPI/ifmvx.so"), std::ios::binary);
        out << in.rdbuf();
    }
    const std::string saved = CFile::GetCurrentDir();
    CFile::SetCurrentDir(folder.SystemFolder());
    folder.Write("a.mvx", MvtFile(2, 1, {255, 0, 0, 0, 0, 255}));
    folder.Write("small.mvx", MvtFile(2, 1, {255, 0, 0, 0, 0, 255}, 100));
    folder.Write("other.nop", MvtFile(2, 1, {255, 0, 0, 0, 0, 255}));

    CDIBSurface s(nullptr);
    EXPECT_EQ(s.LoadFromFile("a.mvx", Xrgb8888), 0);
    std::uint32_t left = 0, right = 0;
    s.GetSurfaceInfo()->ReadPixel(0, 0, &left);
    s.GetSurfaceInfo()->ReadPixel(1, 0, &right);
    EXPECT_EQ(left, 0xFF0000u);
    EXPECT_EQ(right, 0x0000FFu);
    Loaded info = LoadNamed(folder, "a.mvx");
    EXPECT_EQ(info.decoder, "plug-in");

    EXPECT_EQ(s.LoadFromFile("small.mvx", Xrgb8888), -2);  // under 2,048 bytes
    EXPECT_EQ(s.LoadFromFile("other.nop", Xrgb8888), -2);  // no plug-in for the extension
    // Taken by the plug-in, but it cannot tell the size: not a picture.
    folder.Write("zero.mvx", MvtFile(0, 1, {}));
    EXPECT_EQ(s.LoadFromFile("zero.mvx", Xrgb8888), -2);
    CFile::SetCurrentDir(saved);
}

TEST(DIBitmap, PlanesByDepth) {
    CDIBitmap plane;
    int w = 0, h = 0;
    EXPECT_EQ(plane.GetSize(&w, &h), 1);
    EXPECT_EQ(plane.CreateSurface(0, 10, 32, false), 1);
    EXPECT_EQ(plane.GetDC(), nullptr);
    EXPECT_FALSE(plane.GetSurfaceInfo()->hasMemory);
    EXPECT_EQ(plane.CreateSurface(-3, 10, 24, false), 1);
    EXPECT_EQ(plane.CreateSurface(3, 1 << 20, 24, false), 1);  // too large
    EXPECT_EQ(plane.CreateSurface(3, 2, 12, false), 1);        // no layout

    struct Depth {
        int bits;
        bool alpha;
        SurfaceType type;
        int pitch;  // for 3 pixels
    };
    for (const Depth& d :
         {Depth{24, false, Rgb888, 12}, Depth{16, false, Rgb555, 8}, Depth{15, false, Rgb555, 8},
          Depth{32, false, Xrgb8888, 12}, Depth{24, true, Argb8888, 12}, Depth{8, false, FormatUnsupported, 4}}) {
        SCOPED_TRACE(d.bits);
        ASSERT_EQ(plane.CreateSurface(3, 2, d.bits, d.alpha), 0);
        EXPECT_EQ(plane.GetSurfaceInfo()->type, d.type);
        EXPECT_EQ(plane.GetSurfaceInfo()->pitch, d.pitch);
        EXPECT_EQ(plane.GetDC()->pitch, d.pitch);
        ASSERT_EQ(plane.GetSize(&w, &h), 0);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        for (int i = 0; i < d.pitch * 2; ++i) EXPECT_EQ(plane.GetBits()[i], 0);
    }
    EXPECT_EQ(plane.GetColorTable()[5], 0x050000u);
    EXPECT_EQ(plane.GetColorTable()[100], 0u);
    EXPECT_EQ(plane.GetColorTable()[250], 0xFA0000u);
    plane.Release();
    EXPECT_EQ(plane.GetDC(), nullptr);
}

TEST(DIBitmap, LoadFileCodes) {
    TempFolder folder;
    folder.Write("p.bmp", MakeBmp(2, 1, {0x123456, 0xABCDEF}));
    folder.Write("t.txt", Bytes(100, 'x'));
    CDIBitmap plane;
    EXPECT_EQ(plane.LoadFile(folder.System("t.txt"), 24), 1);
    EXPECT_EQ(plane.LoadFile(folder.System("missing.bmp"), 24), 1);
    EXPECT_EQ(plane.LoadFile(folder.System("p.bmp"), 12), 3);
    ASSERT_EQ(plane.LoadFile(folder.System("p.bmp"), 32), 0);
    std::uint32_t pixel = 0;
    plane.GetSurfaceInfo()->ReadPixel(1, 0, &pixel);
    EXPECT_EQ(pixel, 0xABCDEFu);
    // VOZ only decodes straight into surfaces: a plane cannot be painted with it.
    folder.Write("a.voz", VozFile(1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(plane.LoadFile(folder.System("a.voz"), 32), 4);
}

TEST(DIBitmap, BltFromDCCopiesTheRectangle) {
    CDIBitmap source;
    ASSERT_EQ(source.CreateSurface(4, 2, 24, false), 0);
    for (int i = 0; i < 4 * 3 * 2; ++i) source.GetBits()[i] = std::uint8_t(i);  // pitch 12: no padding
    CDIBitmap copy;
    const Rect rect{1, 0, 3, 2};
    ASSERT_EQ(copy.BltFromDC(source.GetDC(), &rect, 32), 0);
    int w = 0, h = 0;
    ASSERT_EQ(copy.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    std::uint32_t pixel = 0;
    copy.GetSurfaceInfo()->ReadPixel(1, 1, &pixel);  // source (2, 1): bytes 18, 19, 20
    EXPECT_EQ(pixel, 0x141312u);
    EXPECT_EQ(copy.BltFromDC(source.GetDC(), nullptr, 32), 1);
    const Rect empty{2, 0, 2, 2};
    EXPECT_EQ(copy.BltFromDC(source.GetDC(), &empty, 32), 1);
}

}  // namespace
