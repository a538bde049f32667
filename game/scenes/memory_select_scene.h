#pragma once
// Scene 7: choose the heroine whose memories are replayed. A heroine's
// button opens once her ending has been seen; resting the pointer on it
// previews her background and standing picture, the page button steps the
// preview through her pictures, and a click keeps the choice in system flag
// 131 for the bookmark and memory scenes.

#include <array>
#include <cstdint>

#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"

struct MemoryHeroine {
    int background;    // story background shown while she is previewed
    int firstPreview;  // her first standing picture; page p is + 8 p
    int pages;
};
extern const MemoryHeroine MemoryHeroineTable[4];

// Flag 131: the background in bits 16 and up, the preview picture in bits
// 8..15 and the heroine index in bits 0..7.
std::int32_t PackMemoryChoice(int background, int preview, int heroine);

class CMemorySelectScene : public CScene {
public:
    static constexpr int kSceneNo = 7;
    static constexpr int kNoPreviewBackground = 15;
    static const SideButtonTable kButtons;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // The standing picture of heroine h on her current page.
    int PreviewPicture(int h) const;

    int GetHoverHeroine() const { return m_hoverHeroine; }
    int GetPage(int h) const { return m_page[static_cast<std::size_t>(h)]; }

private:
    int m_helpText = 111;
    int m_bgPicture = kNoPreviewBackground;
    std::array<int, 4> m_page{};
    int m_hoverHeroine = -1;
    CSideButtonRow m_row{kButtons, SideRowSounds{SoundEffect::kButtonHover, SoundEffect::kButtonPress,
                                                 SoundEffect::kCancel, guard::kAfterClick}};
};
