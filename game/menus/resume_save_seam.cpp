// Stand-in for the resume save of the reading mode until the save manager
// can write a slot from the engine; the file that brings the real write
// (resume_save.cpp) removes this one. Nothing is written meanwhile.

#include "game/menus/message_mode.h"

void WriteResumeSave(CScenarioEngine&) {}
