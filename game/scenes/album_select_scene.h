#pragma once
// Scene 16: pick one of the 38 album episodes, one heroine at a time, eight
// to a page. An episode can be chosen once its own flag and the heroine's
// ending are set; the choice is kept in system flag 134 and the album scene
// plays it, then comes back here on the chosen episode's page.

#include <array>

#include "frame/smart_ptr.h"
#include "game/scenes/select_items.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"

// Episodes of heroines 1 to 4.
extern const int AlbumHeroineCounts[4];

class CAlbumSelectScene : public CScene {
public:
    static constexpr int kSceneNo = 16;
    static const SideButtonTable kButtons;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Shows page p of heroine h; slots past her last episode are hidden.
    void SetPage(int h, int p);

    int GetHeroine() const { return m_heroine; }
    int GetPage() const { return m_page; }
    CSelectItem* GetItem(int k) const { return m_items[static_cast<std::size_t>(k)].get(); }

private:
    std::array<smart_ptr<CSelectItem>, 8> m_items;
    CSideButtonRow m_row{kButtons};
    int m_heroine = 0;
    int m_page = 0;
    int m_helpText = 145;
};
