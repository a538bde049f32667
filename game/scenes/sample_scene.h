#pragma once
// Scene 0: a font test. Three sample lines are drawn straight onto the
// screen's drawing context; every left click makes their letters one size
// larger, and after size 25 they start again from 0 (the default height).
// The scene never ends by itself and never clears the screen.

#include <array>

#include "frame/counter.h"
#include "frame/smart_ptr.h"
#include "game/shell/scene_base.h"
#include "graphics/text_surface.h"

class CSampleScene : public CScene {
public:
    static constexpr int kSceneNo = 0;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetSize() const { return m_sizeCounter.current; }
    const CTextSurface* GetSample(int i) const { return m_samples.at(static_cast<std::size_t>(i)).get(); }

private:
    CCounter m_sizeCounter;
    std::array<smart_ptr<CTextSurface>, 3> m_samples;
};
