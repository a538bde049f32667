#pragma once
// Scene 15: pick one of the 41 recollections, eight to a page (the sixth
// page holds one). A recollection seen in the story can be chosen: it is
// kept in system flag 133 and the recollection scene replays it, then comes
// back here on the page of the chosen one.

#include <array>

#include "frame/smart_ptr.h"
#include "game/scenes/select_items.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"

class CRecollectionSelectScene : public CScene {
public:
    static constexpr int kSceneNo = 15;
    static constexpr int kLastPage = 5;
    static const SideButtonTable kButtons;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Makes the items of page p; slots past the last recollection are hidden.
    void SetPage(int p);

    int GetPage() const { return m_page; }
    CSelectItem* GetItem(int k) const { return m_items[static_cast<std::size_t>(k)].get(); }

private:
    std::array<smart_ptr<CSelectItem>, 8> m_items;
    CSideButtonRow m_row{kButtons};
    int m_page = 0;
    int m_helpText = 138;
};
