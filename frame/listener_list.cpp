/*
 * Passes one untyped argument to the enabled listeners; a callback must not remove its own
 * listener mid-walk.
 */
#include "frame/listener_list.h"

void CListenerList::NotifyAll0(void* arg) {
    for (CListener* listener : listeners_)
        if (listener->enabled) listener->OnNotify0(arg);
}

void CListenerList::NotifyAll1(void* arg) {
    for (CListener* listener : listeners_)
        if (listener->enabled) listener->OnNotify1(arg);
}
