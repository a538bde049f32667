#pragma once
// What the gallery-cell and selection-item tests share: a scratch folder made
// the base folder (so "./interface/..." names resolve there), a button
// picture list whose frame pictures 380..383 are 20 x 20, the flags, a
// scripted mouse and a target that records every blit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "graphics/dib_surface.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/shell/gui_test_support.h"

class GridItemTest : public ::testing::Test {
protected:
    static constexpr int kFrameSize = 20;

    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        varTable = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(varTable);
        // Entries below 380 are never drawn by the items: they name one
        // small picture.
        pictureFolder.Write("low.bmp", Picture(4));
        pictureFolder.Write("frame.bmp", Picture(kFrameSize));
        std::string list;
        for (int i = 0; i < 384; ++i) list += pictureFolder.System(i < 380 ? "low.bmp" : "frame.bmp") + "\r\n";
        pictureFolder.Write("list.txt", Bytes(list.begin(), list.end()));
        parts.messageList = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(parts.messageList->Set(pictureFolder.System("list.txt")), 0);
        target = RecordingPlane(surface);
    }

    CGameVars& Vars() { return *data.GetGameVars(); }

    static Bytes Picture(int size) {
        std::vector<std::uint32_t> pixels(std::size_t(size * size), 0x336699);
        return MakeBmp(size, size, pixels);
    }
    // Puts a small picture at a name the items ask for ("./interface/...").
    void Provide(const std::string& name) {
        const Bytes bytes = Picture(6);
        scratch.Put(name.substr(2), std::string(bytes.begin(), bytes.end()));
    }

    // The file a plane was asked to load, whether or not it could be read.
    static std::string FileOf(const CPlane& plane) {
        auto* dib = dynamic_cast<CDIBSurface*>(plane.get());
        return dib ? dib->GetFileName() : std::string("<none>");
    }

    // One frame of input with the pointer at (x, y).
    template <class Item>
    void Move(Item& item, int x, int y, int buttons = 0) {
        mouse.x = x, mouse.y = y, mouse.buttons = buttons;
        item.Update(&target);
    }

    // The blits of one draw, without the frame button's own picture.
    template <class Item>
    std::vector<RecordingSurface::Call> DrawnContent(Item& item) {
        surface->calls.clear();
        item.Draw(&target);
        std::vector<RecordingSurface::Call> out;
        for (const auto& call : surface->calls)
            if (!IsFramePicture(call.source)) out.push_back(call);
        return out;
    }
    // Whether one of the frame pictures was drawn in the last draw.
    bool FrameDrawn() {
        for (const auto& call : surface->calls)
            if (IsFramePicture(call.source)) return true;
        return false;
    }
    bool IsFramePicture(const CSurfaceInfo* source) {
        for (int n = 380; n < 384; ++n)
            if (source == parts.messageList->GetPlane(n)->GetSurfaceInfo()) return true;
        return false;
    }

    BoundScreen bound;
    ScratchFolder scratch;
    TempFolder pictureFolder;
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> varTable;
    CPartGroup parts;
    ScriptedMouse mouse;
    RecordingSurface* surface = nullptr;
    CPlane target{smart_ptr<CSurface>()};
};

// A blit as the tests expect it: operation, place and the picture drawn.
struct Blit {
    std::uint32_t op;
    int x;
    int y;
    const CSurfaceInfo* source;
};

inline std::vector<Blit> Blits(const std::vector<RecordingSurface::Call>& calls) {
    std::vector<Blit> out;
    for (const auto& c : calls) out.push_back({c.op, c.rect.left, c.rect.top, c.source});
    return out;
}

inline bool operator==(const Blit& a, const Blit& b) {
    return a.op == b.op && a.x == b.x && a.y == b.y && a.source == b.source;
}

inline std::ostream& operator<<(std::ostream& os, const Blit& b) {
    return os << "{op " << b.op << " at " << b.x << "," << b.y << " from " << static_cast<const void*>(b.source) << "}";
}
