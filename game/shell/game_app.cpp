#include "game/shell/game_app.h"

#include <exception>

#include "frame/exceptions.h"
#include "game/shell/game_main.h"
#include "platform/diagnostics.h"

int CGameApp::MainThread() {
    try {
        CGameMain gameMain;
        gameMain.Run();
    } catch (const CException& e) {
        platform::ReportError("ゲームの実行中に例外: " + e.getMessage());
    } catch (const std::exception& e) {
        platform::ReportError(std::string("ゲームの実行中に例外: ") + e.what());
    } catch (...) {
        platform::ReportError("ゲームの実行中に不明な例外");
    }
    return 0;
}

int CGameApp::GetWindowOption(CWindowOption& option) {
    option.caption = "Morvel ver1.03";
    option.className = "morvel_wnd_class";
    option.width = 640;
    option.height = 480;
    option.style = 0xCA0000;
    return 0;
}
