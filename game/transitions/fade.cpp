/*
 * Turns a fade id into a new object; unknown ids get one too, so null means only failed
 * allocation.
 */
#include "game/transitions/fade.h"

#include <new>

CFade* CFade::Create(int id) {
    switch (id) {
        case 0: return new (std::nothrow) CGreyFade5;
        case 1: return new (std::nothrow) CGreyFade4;
        case 7: return new (std::nothrow) CCrossFade;
        case 200: return new (std::nothrow) CFade16;
        default: return new (std::nothrow) CFadeNone;
    }
}
