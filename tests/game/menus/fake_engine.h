/*
 * Counts layouts and ruby drawing on a text object that paints nothing, and hands that object out
 * through an engine whose other getters answer empty, false or zero. A test changes a setting and
 * reads from the counters whether the text was laid out again or its ruby drawn.
 */
#pragma once
// A scenario engine that only holds a message text, for the settings that
// reach the text object through the part group.

#include "game/engine/html_text.h"
#include "game/engine/scenario_engine_interface.h"
#include "game/engine/text_source.h"
#include "graphics/plane.h"

// A message text that counts its layouts and the ruby it draws.
class CountingText : public CHtmlText {
public:
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void DrawRuby(const CTextSource&, int, int, int) override { ++rubyDrawn; }
    // No surface is made; each call counts as one layout.
    void PrepareSurface(int, int) override { ++layouts; }
    // Every character measures 14 by 28, so a layout does not depend on a font. Both pointers are
    // written unchecked and must be valid.
    int MeasureCharacter(const CTextSource&, int, int* width, int* height) override {
        *width = 14, *height = 28;
        return 0;
    }
    int layouts = 0;
    int rubyDrawn = 0;
};

class TextOnlyEngine : public IScenarioEngine {
public:
    TextOnlyEngine() : text(MakeSmart<CountingText>()) {}
    void GetMessagePos(int& x, int& y) override { x = y = 0; }
    smart_ptr<CPlaneLoaderEx> GetBackgroundList() override { return {}; }
    smart_ptr<CPlaneLoaderEx> GetCharacterList() override { return {}; }
    smart_ptr<CPlaneLoaderEx> GetSystemBgList() override { return {}; }
    smart_ptr<CSoundListPlayer> GetSoundEffectPlayer() override { return {}; }
    smart_ptr<CSoundPlayer> GetMusicPlayer() override { return {}; }
    smart_ptr<CButtonGroup> GetButtonList() override { return {}; }
    smart_ptr<CPartList> GetScreenTitle() override { return {}; }
    smart_ptr<CHtmlPageView> GetTutorialTexts() override { return {}; }
    smart_ptr<CTextSource> GetDefaultTextState() override { return {}; }
    smart_ptr<CHtmlText> GetTextObject() override { return text; }
    bool GetLastMessagePart(CPlane&, int&, int&) override { return false; }
    std::string GetScenarioFileName() override { return {}; }

    smart_ptr<CHtmlText> text;
    // The cast holds only while `text` is the CountingText the constructor put there.
    CountingText& Text() { return static_cast<CountingText&>(*text); }
};
