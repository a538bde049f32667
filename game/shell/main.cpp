// The game's executable. The first thread only starts and ends the process:
// it checks what it was given, lets one copy run at a time, and leaves the
// game itself to the application thread.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/app_initializer.h"
#include "frame/dll_manager.h"
#include "frame/file_name_bounds.h"
#include "frame/single_instance.h"
#include "frame/thread_manager.h"
#include "frame/trace.h"
#include "game/menus/save_manager.h"
#include "game/scenes/scene_table.h"
#include "game/shell/automation.h"
#include "game/shell/game_app.h"
#include "game/shell/game_folder.h"
#include "platform/automation.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"
#include "platform/heap_policy.h"
#include "platform/startup_trace.h"

namespace {

constexpr const char* kVorbisPlugin = "teskogg.dll";

constexpr const char* kHelp =
    "morvel - a visual-novel game: pages of text over pictures, with music, voices,\n"
    "choices, saves and extras.\n"
    "\n"
    "Usage: morvel [--help]\n"
    "  Start it in its game folder: it reads the game from there (loose files or\n"
    "  .dat archives) and keeps the player's saves in save/ there. One copy runs\n"
    "  at a time: a second start brings the running window to the front, and a\n"
    "  copy started in a folder where another one plays ends at once (status 1).\n"
    "\n"
    "Playing (the README's table says where each input does what):\n"
    "  left click or Ctrl    show the rest of the page, or turn it; hold Ctrl: skip\n"
    "  right click or Esc    in the story the in-game menu, there the picture alone;\n"
    "                        in the settings and the extras, back\n"
    "  F1 to F6              speed, auto-play, skip, review, window/full picture,\n"
    "                        back to the last choice\n"
    "  staff roll            hold the left button: faster, and out at its end\n"
    "  to leave              QUIT on the title, or the window's close box; CONTINUE\n"
    "                        goes on from the page last turned by a click or Ctrl\n"
    "  saves                 in save/ of the game folder; remove it to start afresh\n"
    "\n"
    "Automation (environment variables; an empty value counts as unset, and the\n"
    "README says each in full):\n"
    "  MORVEL_PLATFORM=sdl|headless   the window backend; headless has no window,\n"
    "                                 no sound device, and takes scripted input\n"
    "  MORVEL_CLOCK=host|virtual      virtual moves the clock one frame per frame,\n"
    "                                 as fast as the machine allows (either backend)\n"
    "  MORVEL_FRAMES=N                stop after N frames (0: no limit)\n"
    "  MORVEL_INPUT=FILE              timed input, one event per line (either\n"
    "                                 backend: a window playing it takes no input\n"
    "                                 of the host)\n"
    "  MORVEL_DUMP=DIR                headless: every frame as DIR/frame-NNNNNN.bmp\n"
    "  MORVEL_DUMP_FRAMES=LIST        only the frames listed: N or FIRST-LAST, comma-separated\n"
    "  MORVEL_TRACE=FILE              a line \"FRAME scene N\" or \"FRAME mode N\" as each\n"
    "                                 is entered\n"
    "  MORVEL_SOUND_LEVELS=FILE       headless: a line \"MS PEAK\" for each tenth of a\n"
    "                                 second of the mixed sound\n"
    "  MORVEL_TRACE_CPU=1             with MORVEL_TRACE: after each frame \"FRAME cpu US\",\n"
    "                                 \"FRAME elapsed US\" and \"FRAME threads US\": the\n"
    "                                 frame thread's processor time, the time it took\n"
    "                                 and all threads' processor time\n"
    "  MORVEL_STARTUP_TRACE=FILE      a line \"PHASE WALL_MS CPU_MS\" as each start-up step ends\n"
    "  MORVEL_SCENE=N                 start at scene N (0..37) instead of the logo\n"
    "  MORVEL_REFERENCE_FRAMES=1      every frame drawn the plain way: the whole\n"
    "                                 screen cleared first\n"
    "  MORVEL_SOUNDFONT=FILE          the General MIDI sound font for MIDI music\n"
    "  MORVEL_KERNELS=sse2|scalar     the pixel rows without AVX2 (sse2) or without\n"
    "                                 vector instructions (scalar), for their tests\n"
    "\n"
    "Exit status: 0 when the game ended normally (or a running copy was raised),\n"
    "1 when it could not start or a fault ended it, 2 for a wrong argument.\n";

}  // namespace

int main(int argc, char** argv) {
    platform::MarkStartupPhase("main");
    platform::KeepFreedMemoryForReuse();
    // A save larger than the host lets a file grow fails like a full disk,
    // and the game says so and plays on.
    platform::LetWritesFailPastFileSizeLimit();
    // Whatever the content names, the game reads only inside its folder.
    BindReadsToGameFolder(true);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        platform::ReportError(std::string("unknown argument \"") + argv[i] + "\" (morvel --help tells what it takes)");
        return 2;
    }

    std::string error;
    if (!CheckAutomationEnvironment(&error)) {
        platform::ReportError(error);
        return 1;
    }

    RegisterGameScenes();
    // Held for the whole run.
    CMutex mutex;
    bool raised = false;
    if (!IsMultiInstance(mutex, "", &raised)) {
        // A second copy asks the first to come to the front and ends.
        platform::ReportError(raised ? "the game is already running; its window was brought to the front"
                                     : "the game is already running; its window could not be brought to the front");
        return 0;
    }
    // Nothing is written before these pass: not in a folder without a game,
    // not without a display.
    if (!CheckGameFolder(&error) || !platform::CheckWindowSystem(&error)) {
        platform::ReportError(error);
        return 1;
    }
    // From here on the game's files are read from the folder it started in,
    // wherever the player moves it.
    if (!HoldGameFolder(&error)) platform::ReportError(error);
    // The automation's own files (the trace, the frames' folder) are made
    // before the game folder is claimed: a setting that cannot be used ends
    // the start with nothing made in the game folder.
    if (!ApplyAutomationEnvironment(&error)) {
        platform::ReportError(error);
        return 1;
    }
    // A second copy started in the same folder from another path (or with
    // another runtime folder), which the lock above does not see, ends here
    // before it writes anything: run on, it would write over the first one's
    // saves and settings. The claim makes the save folder and its lock file.
    switch (ClaimGameFolder(&error)) {
        case GameFolderUse::Ours: break;
        case GameFolderUse::InUse: platform::ReportError(error); return 1;
        case GameFolderUse::Unknown: platform::ReportError(error); break;
    }
    // Saves half written when an earlier run was killed go before anything
    // is written; this copy holds the folder, so none is being written now.
    CSaveManager::RemoveStaleFiles();

    // Without the plug-in the game runs all the same, only without Ogg sound.
    GetDllManager()->LoadDLL(kVorbisPlugin);
    {
        CAppInitializer initializer(nullptr, nullptr, "", 1);
        CThreadManager::GetInstance()->RunAppThread(new CGameApp);
        CThreadManager::GetInstance()->WaitAllThreads();
        GetDllManager()->ReleaseDLL(kVorbisPlugin);
    }
    platform::ReportHeldBackMistakes();
    CloseTrace();
    // A fault that ended the game has been reported; the status says so too.
    return CGameApp::EndedNormally() ? 0 : 1;
}
