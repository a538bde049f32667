#pragma once
// CCOMBase: counts, per thread, the objects that need the component runtime.
// The first inc_ref on a thread initialises the runtime, the dec_ref that
// brings the count back to 0 uninitialises it.

class CCOMBase {
public:
    // 0 counted; 1 the runtime refused to initialise (the count stays 0).
    static int inc_ref();
    // 0 counted down; 1 when this thread never counted up.
    static int dec_ref();
};
