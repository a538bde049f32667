#include "game/shell/game_app.h"

#include <atomic>
#include <exception>

#include "frame/exceptions.h"
#include "game/shell/game_main.h"
#include "game/transitions/game_screen.h"
#include "platform/diagnostics.h"

namespace {

// Set once the game main has run to its stop; read by the first thread after
// every thread has ended.
std::atomic<bool> g_endedNormally{false};

}  // namespace

bool CGameApp::EndedNormally() { return g_endedNormally.load(); }

int CGameApp::MainThread() {
    g_endedNormally = false;
    try {
        {
            CGameMain gameMain;
            gameMain.Run();
        }
        // Only here: an exception out of the run, or out of the teardown
        // that follows it, is no normal stop.
        g_endedNormally = true;
    } catch (const CException& e) {
        platform::ReportError("the game stops: " + e.getMessage());
    } catch (const std::exception& e) {
        platform::ReportError(std::string("the game stops: ") + e.what());
    } catch (...) {
        platform::ReportError("the game stops on an exception of unknown kind");
    }
    return 0;
}

int CGameApp::GetWindowOption(CWindowOption& option) {
    option.caption = "Morvel ver1.03";
    option.className = "morvel_wnd_class";
    option.width = game_screen::kWidth;
    option.height = game_screen::kHeight;
    option.style = 0xCA0000;
    return 0;
}
