/*
 * Shows a list of scenes and answers with the one whose key is pushed. OnInit renders the list
 * once into a text plane, OnDraw copies that plane each time, and OnMove polls the keyboard. The
 * text and the key test walk the same two tables by a shared row index, so what is listed and what
 * a key opens stay in step.
 */
#include "game/scenes/scene_test_menu_scene.h"

#include <string>

#include "frame/virtual_key.h"
#include "game/shell/game_data.h"
#include "game/shell/game_main.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_screen.h"
#include "graphics/text_surface.h"

// Rows are not in number order, and position decides the key: row 0 (key 1) opens scene 2, row 9
// (key A) scene 24 and row 14 (key F) scene 8. Removing a row without lowering kSceneTestMenuRows
// still compiles, but moves the kQuitScene row up to a live key.
const std::array<SceneNameRow, kSceneTestMenuRows + 1> SceneNameTable = {{
    {2, "タイトルロゴ"},
    {3, "警告画面"},
    {4, "オープニングデモ"},
    {5, "タイトル"},
    {6, "開始"},
    {7, "思い出選択"},
    {9, "H回想"},
    {11, "ロード画面"},
    {23, "映画館"},
    {24, "映画に吸い込まれるとこ"},
    {25, "環境設定"},
    {26, "確認画面"},
    {27, "メイン画面"},
    {29, "アナウンス"},
    {8, "おまけ"},
    {13, "しおり"},
    {14, "CG鑑賞"},
    {15, "回想選択"},
    {16, "アルバム選択"},
    {17, "漫才"},
    {18, "思い出"},
    {19, "CG鑑賞"},
    {20, "回想"},
    {21, "アルバム"},
    {22, "音楽鑑賞"},
    {30, "スタッフロール"},
    {31, "セーブ後データ"},
    {32, "終わり"},
    {33, "映画終わり"},
    {34, "映画から脱けだすとこ"},
    {kQuitScene, "ダミー"},
}};

// Numeric keypad 1 to 9, then the letters A to U, as keyboard key codes.
const std::array<SceneKeyRow, kSceneTestMenuRows> SceneKeyTable = {{
    {"1", 0x4F}, {"2", 0x50}, {"3", 0x51}, {"4", 0x4B}, {"5", 0x4C}, {"6", 0x4D}, {"7", 0x47}, {"8", 0x48},
    {"9", 0x49}, {"A", 0x1E}, {"B", 0x30}, {"C", 0x2E}, {"D", 0x20}, {"E", 0x12}, {"F", 0x21}, {"G", 0x22},
    {"H", 0x23}, {"I", 0x17}, {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {"M", 0x32}, {"N", 0x31}, {"O", 0x18},
    {"P", 0x19}, {"Q", 0x10}, {"R", 0x13}, {"S", 0x1F}, {"T", 0x14}, {"U", 0x16},
}};

namespace {
constexpr int kTextX = 10;
constexpr int kTextY = 10;
constexpr int kTextSize = 15;
}  // namespace

std::string CSceneTestMenuScene::MenuText() {
    std::string text = "テストするシーンを選んでください\n\n";
    // Stops before the end row of SceneNameTable. The first line comes out as "1...タイトルロゴ".
    for (int i = 0; i < kSceneTestMenuRows; ++i)
        text += std::string(SceneKeyTable[i].label) + "..." + SceneNameTable[i].name + "\n";
    return text;
}

void CSceneTestMenuScene::OnInit() {
    TakeCreationMessage();
    auto* text = new CTextSurface(ThreadScreenBinding());
    m_textPlane.Reset(text);
    text->font.SetText(MenuText());
    text->font.SetSize(kTextSize);
    text->font.SetColor(0xFFFFFF);
    // Rendered last, once text, size and colour are set.
    text->RenderAntialias4x();
}

void CSceneTestMenuScene::OnMove(CPlane*) {
    if (!gameMain) return;
    smart_ptr<CDefaultKey> keys = gameMain->GetKeyInput();
    if (keys.IsNull()) return;
    // Device 0 is the one read by keyboard key code.
    smart_ptr<CKeyBase> keyboard = keys->GetDevice(0);
    if (keyboard.IsNull()) return;
    // The first pushed key in table order wins.
    for (int i = 0; i < kSceneTestMenuRows; ++i) {
        if (keyboard->IsKeyPush(SceneKeyTable[i].keyCode)) {
            // Returning at once keeps it to one answer per call: with 1 and A pushed together,
            // scene 2 is answered and not 24.
            AnswerAndReturn(*this, {kSceneNo, SceneNameTable[i].sceneNo});
            return;
        }
    }
}

void CSceneTestMenuScene::OnDraw(CPlane* target) {
    if (!target || target->IsNull()) return;
    (*target)->Clear(nullptr);
    if (m_textPlane.IsNull()) return;
    (*target)->BltAuto(m_textPlane.get(), kTextX, kTextY);
}
