#include "sound/volume_mixer.h"

#include "frame/app_frame.h"
#include "frame/app_manager.h"

namespace {

// The interval timer of the calling thread's application; null without one.
IIntervalTimer* MyIntervalTimer() {
    IApplication* app = CAppManager::GetInstance()->GetMyApp();
    return app ? app->GetIntervalTimer() : nullptr;
}

}  // namespace

CVolumeMixer::CVolumeMixer() : CVolumeControl(MyIntervalTimer()) {}

CVolumeMixer::~CVolumeMixer() { RemoveFadeStep(); }
