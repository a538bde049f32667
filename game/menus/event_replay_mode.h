#pragma once
// Mode 9, replay reading: shows messages like the reading mode while an
// extras scene replays a past scene. In the album scene (host 21) and the
// memory scene (host 18) window buttons 1 and 2 step to the next or the
// previous replay the player has seen and start it at once; in every host a
// left click or Ctrl advances and a right click or Esc ends the replay.

#include "game/menus/adv_mode.h"

class CAdvEventReplayMode : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;
};

// The next (step 1) or previous (step -1) entry of count entries after
// current whose seen test passes; current itself when a whole turn finds no
// other. A current outside 0..count-1 starts from entry 0.
template <class Seen>
int NextSeenEntry(int current, int count, int step, Seen seen) {
    if (current < 0 || current >= count) current = 0;
    int entry = current;
    for (int i = 0; i < count; ++i) {
        entry = (entry + step + count) % count;
        if (seen(entry)) return entry;
    }
    return current;
}
