#pragma once
// CVolumeMixer: the game's volume control. It is the volume control of the
// four lines with its faders, stepped by the interval timer of the
// application of the thread that makes it; the fade step is registered there
// with the mixer's own address as key only while a fade runs. Dropping the
// mixer takes the step out of that timer before anything else goes, so the
// timer never calls into a mixer that is gone. Made on a thread without an
// application, its fades take their first step only.

#include "sound/volume_control.h"

class CVolumeMixer : public CVolumeControl {
public:
    CVolumeMixer();
    ~CVolumeMixer() override;
};
