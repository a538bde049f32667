#pragma once
// Whole-screen fades: small objects made from a fade id that the scenario
// engine calls once per frame with the screen and a phase. Ids come from the
// scenario language and never change.

#include "graphics/plane.h"

class CFade {
public:
    // Draws the fade at phase onto the plane.
    virtual void Draw(const CPlane& /*plane*/, int /*phase*/) {}
    // Follows Draw; no fade uses it.
    virtual void DrawAfter(const CPlane& /*plane*/, int /*phase*/) {}
    // What callers call each frame: Draw, then DrawAfter.
    virtual void Apply(const CPlane& plane, int phase) {
        Draw(plane, phase);
        DrawAfter(plane, phase);
    }
    // Remembers the plane's picture, for fades that blend towards it.
    virtual void Capture(const CPlane& /*plane*/) {}
    virtual ~CFade() = default;

    // A new fade for the id (0 darkening grey, 1 brightening grey, 7 cross
    // fade, 200 screen shake, any other a fade that does nothing), owned by
    // the caller; null without memory.
    static CFade* Create(int id);
};

// Darkens the plane by a grey of the phase; black from phase 255.
class CGreyFade5 : public CFade {
public:
    void Draw(const CPlane& plane, int phase) override;
};

// Brightens the plane by a grey of the phase; black from phase 255, as the
// darkening one (the screen is cleared before the next picture comes).
class CGreyFade4 : public CFade {
public:
    void Draw(const CPlane& plane, int phase) override;
};

// Blends a captured 640 x 480 snapshot over the plane, more of it as the
// phase rises; the plain snapshot from phase 255.
class CCrossFade : public CFade {
public:
    // Makes the snapshot surface on the calling thread's screen.
    CCrossFade();
    void Draw(const CPlane& plane, int phase) override;
    void Capture(const CPlane& plane) override;

private:
    CPlane snapshot;
};

// Shakes the screen: below phase 255 the whole picture moves by a random
// offset of -15..14 in each direction, every frame anew.
class CFade16 : public CFade {
public:
    void Draw(const CPlane& plane, int phase) override;

private:
    smart_ptr<CSurface> copy;  // made like the plane on the first Draw
};

// The fade of every id without one: it draws nothing at all.
class CFadeNone : public CFade {
public:
    void Apply(const CPlane& /*plane*/, int /*phase*/) override {}
};

// Makes fades by id; the startup scene hands one to the scenario engine.
class CFadeFactory {
public:
    virtual ~CFadeFactory() = default;
    virtual CFade* Create(int id) { return CFade::Create(id); }
};
