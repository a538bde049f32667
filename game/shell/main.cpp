// The game's executable. The first thread only starts and ends the process:
// one copy runs at a time, the game itself runs on the application thread.
#include "frame/app_initializer.h"
#include "frame/dll_manager.h"
#include "frame/single_instance.h"
#include "frame/thread_manager.h"
#include "game/scenes/scene_table.h"
#include "game/shell/game_app.h"

namespace {
constexpr const char* kVorbisPlugin = "teskogg.dll";
}

int main(int argc, char** argv) {
    RegisterGameScenes();
    // Without the plug-in the game runs all the same, only without Ogg sound.
    GetDllManager()->LoadDLL(kVorbisPlugin);
    {
        CAppInitializer initializer(nullptr, nullptr, argc > 1 ? argv[1] : "", 1);
        CMutex mutex;
        // A second copy asks the first to come to the front and ends.
        if (IsMultiInstance(mutex, "")) CThreadManager::GetInstance()->RunAppThread(new CGameApp);
        CThreadManager::GetInstance()->WaitAllThreads();
        GetDllManager()->ReleaseDLL(kVorbisPlugin);
    }
    return 0;
}
