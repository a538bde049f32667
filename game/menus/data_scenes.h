#pragma once
// The data screen as a scene of its own: scene 11, the load screen reached
// from the title, and scene 31, the clear-data save offered after the
// ending. Both fade in over the first 29 frames and draw picture 0 of the
// background list behind the dialog.

#include <memory>

#include "game/menus/data_dialog.h"
#include "game/shell/scene_base.h"

class CDataScene : public CScene {
public:
    // The fade counter: 0 to 255 in steps of 9, then it stays.
    static constexpr int kFadeStep = 9;
    static constexpr int kFadeFrames = (255 + kFadeStep - 1) / kFadeStep;

    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    CDataDialog* GetDialog() const { return dialog_.get(); }
    int GetFade() const { return fade_; }

protected:
    void Open(std::unique_ptr<CDataDialog> dialog);
    // The dialog answered (not 0).
    virtual void OnAnswer(int answer) = 0;
    virtual void DrawFade(CPlane* target, int level) = 0;
    void DrawBackground(CPlane* target, const Rect* part = nullptr, int level = 255);

    std::unique_ptr<IDataActions> actions_;

private:
    std::unique_ptr<CDataDialog> dialog_;
    int fade_ = 0;
};

class CLoadScene : public CDataScene {
public:
    static constexpr int kSceneNo = 11;
    void OnInit() override;

protected:
    void OnAnswer(int answer) override;
    void DrawFade(CPlane* target, int level) override;
};

class CAfterSaveDataScene : public CDataScene {
public:
    static constexpr int kSceneNo = 31;
    void OnInit() override;

protected:
    void OnAnswer(int answer) override;
    void DrawFade(CPlane* target, int level) override;
};
