#include "game/scenes/talk_test_scene.h"

#include <string>
#include <utility>

#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "game/scenes/scene_blt.h"
#include "game/shell/game_main.h"
#include "game/shell/scene_screen.h"

namespace {
constexpr int kLineWidth = 480;
constexpr int kBaseSize = 25;
constexpr std::uint32_t kShadowColor = 0x808080;
constexpr int kTextX = 128;
constexpr int kTextY = 376;
}  // namespace

void CTalkTestScene::OnInit() {
    m_file = std::make_unique<CFile>();
    m_textSource = CTextSource();
    m_text = std::make_unique<CScenarioTextRenderer>();

    // A picture that cannot be loaded leaves the plane empty.
    m_picture = CPlane();
    m_picture->Load(kPictureName);

    // A missing file gives an empty text: the layout finds the end at once
    // and draws nothing. The file's image is not taken to end in a 0 byte.
    std::string bytes;
    if (m_file->Read(kTextName) == 0 && m_file->GetMemory())
        bytes.assign(reinterpret_cast<const char*>(m_file->GetMemory()), m_file->GetSize());
    // The text source reads up to the string's closing 0 byte.
    m_textSource.SetText(std::move(bytes));

    m_textSource.width = kLineWidth;
    m_textSource.SetFontSize(kBaseSize);  // line step 2 + 25
    m_textSource.shadowColor = kShadowColor;

    m_text->SetScreen(ThreadScreenBinding());
    m_text->committed = m_textSource;
    LayOut();
}

void CTalkTestScene::LayOut() { lastLayout_ = m_text->Layout(true); }

void CTalkTestScene::OnMove(CPlane*) {
    if (!gameMain || !m_text) return;
    smart_ptr<CDefaultKey> keys = gameMain->GetKeyInput();
    if (keys.IsNull()) return;
    if (keys->IsKeyPush(vkey::kSpace)) {
        // Layout keeps the position it started from, so this is the same
        // message again.
        LayOut();
    } else if (keys->IsKeyPush(vkey::kReturn)) {
        m_text->Seek(0);
        LayOut();
    }
}

bool CTalkTestScene::HasPicture() const {
    int w = 0, h = 0;
    return !m_picture.IsNull() && m_picture->GetSize(&w, &h) == 0 && w > 0 && h > 0;
}

void CTalkTestScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    BltMode1(target, m_picture, 0, 0);
    if (!m_text) return;
    CTextSurface* page = m_text->GetPage();
    if (!page) return;
    (*target)->BltMode13(page, kTextX, kTextY, 255);
}
