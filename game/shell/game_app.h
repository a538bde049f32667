#pragma once
// CGameApp: the game's application frame. Its thread runs the whole game: a
// CGameMain built on the thread's stack, run until the window is closed.

#include "frame/app_frame.h"

class CGameApp : public CAppFrame {
public:
    CGameApp() = default;
    ~CGameApp() override = default;

    // Builds the game main object and runs it. An exception that reaches
    // this point is reported on stderr; the game main is taken down on the
    // way out, so the system data is still written.
    int MainThread() override;
    // Whether the last game run came to a normal stop (the window closed, the
    // frame limit reached): false when an exception ended it or the thread
    // never got to run it, so that the process can say it failed.
    static bool EndedNormally();
    // Caption "Morvel ver1.03", 640 x 480, caption bar with system menu and
    // minimise box, centred.
    int GetWindowOption(CWindowOption& option) override;
};
