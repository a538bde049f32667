#pragma once
// The data screen inside a running story: mode 14 saves (CSaveDialog), mode
// 15 loads (CLoadDialog), both over the screen captured before the menu
// opened. Closing the screen goes back to the menu (mode 5); a load goes on
// reading the loaded game (mode 0).

#include <memory>

#include "game/menus/adv_mode.h"
#include "game/menus/data_dialog.h"
#include "graphics/plane.h"

class CAdvDataMode : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    CDataDialog* GetDialog() const { return dialog_.get(); }

protected:
    virtual std::unique_ptr<CDataDialog> MakeDialog(IDataActions& actions) = 0;

private:
    std::unique_ptr<IDataActions> actions_;
    std::unique_ptr<CDataDialog> dialog_;
    CPlane background_{smart_ptr<CSurface>()};
};

class CAdvSaveMode : public CAdvDataMode {
protected:
    std::unique_ptr<CDataDialog> MakeDialog(IDataActions& actions) override;
};

class CAdvLoadMode : public CAdvDataMode {
protected:
    std::unique_ptr<CDataDialog> MakeDialog(IDataActions& actions) override;
};
