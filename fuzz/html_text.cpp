// Feeds arbitrary bytes to the message text engine as a scenario text: lays
// out message after message, seeks and looks ahead. The text sits in a heap
// block of exactly its size, so any read past its terminating 0 is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "game/engine/html_text.h"

namespace {

class FuzzText : public CHtmlText {
public:
    int MeasureCharacter(const CTextSource& state, int code, int* width, int* height) override {
        *width = (code >= 0 && code < 0x80 ? state.size / 2 : state.size) + 4;
        *height = state.size;
        return 0;
    }
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void PrepareSurface(int, int) override {}
};

class Alternating : public CTextCondition {
public:
    std::uint8_t IsTrue(int n) override { return n & 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shared, not set: SetText would copy it into a string whose spare
    // capacity hides a read past the end.
    std::shared_ptr<char[]> block(new char[size + 1]);
    std::memcpy(block.get(), data, size);
    block[size] = '\0';
    const std::shared_ptr<const char> text(block, block.get());

    FuzzText html;
    html.prohibited = "、。,";
    html.replaceList =
        MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{"あい", "", "x\x82", "<HR>"});
    html.condition = MakeSmart<Alternating>();
    html.committed.width = 200;
    html.committed.ShareText(text);
    for (int message = 0; message < 64; ++message) {
        if (html.Layout(true) != 0) break;
        if (html.CheckNextMessage() != 0) break;
        html.committed = html.working;
    }
    html.Seek(static_cast<int>(size / 2));
    html.Layout(false);
    // Without a replacement list the tag raises; that is the only exception.
    FuzzText bare;
    bare.committed.ShareText(text);
    try {
        bare.Layout(true);
    } catch (const CNullPointerException&) {
    }
    return 0;
}
