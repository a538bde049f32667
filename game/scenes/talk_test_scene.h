#pragma once
// Scene 36: a text-layout test. It shows the picture "data/Talk.jpg" and lays
// the first message of the HTML text "data/out.html" over it. Space lays the
// current message out again; Enter goes back to the start of the text and
// lays out the first message. Neither moves on, and the scene never ends by
// itself. It reads no creation message and uses no part group.

#include <memory>
#include <string>

#include "frame/file.h"
#include "game/engine/text_source.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CTalkTestScene : public CScene {
public:
    static constexpr int kSceneNo = 36;
    static constexpr const char* kPictureName = "data/Talk.jpg";
    static constexpr const char* kTextName = "data/out.html";

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // What the last layout returned (the text object's Layout result).
    int GetLastLayout() const { return lastLayout_; }
    CScenarioTextRenderer* GetText() const { return m_text.get(); }
    bool HasPicture() const;

private:
    void LayOut();

    CPlane m_picture{smart_ptr<CSurface>()};
    std::unique_ptr<CFile> m_file;
    CTextSource m_textSource;
    std::unique_ptr<CScenarioTextRenderer> m_text;
    int lastLayout_ = -1;
};
