// The text-layout test scene's picture and text.

#include "demo_content.h"
#include "flat_jpeg.h"

namespace {

// A dusk gradient in blocks, with a dark panel where the text is laid over
// it. It is drawn with its colour key, the colour of its top-left pixel, so
// that corner block is a green of its own.
demo::Bytes MakeTalkPicture() {
    return MakeFlatBlockJpeg(640, 480, [](int bx, int by) -> std::uint32_t {
        if (bx == 0 && by == 0) return 0x00FF00;
        if (by >= 46 && by < 59 && bx >= 14 && bx < 76) return 0x181828;
        const int t = by * 255 / 59;
        return static_cast<std::uint32_t>(0x30 + t / 3) << 16 | static_cast<std::uint32_t>(0x40 + t / 4) << 8 |
               static_cast<std::uint32_t>(0xA0 - t / 3);
    });
}

}  // namespace

MORVEL_DEMO_CONTENT(talk_test) {
    using demo::Road;
    content.Add(Road::Loose, "data/Talk.jpg", MakeTalkPicture());
    content.Add(
        Road::Loose, "data/out.html",
        demo::MakeText({"テキスト表示のテストです。<BR>スペースで同じ文を、エンターで最初の文を組み直します。<HR>",
                        "二番目の文です。この画面では表示されません。<HR>"}));
}
