/*
 * Scales the mixer's line volumes against a saved level per line and runs timed fades on top of
 * that. Open saves the levels, and SetVolumeRate multiplies the saved values, so FadeStep has only
 * to turn elapsed time into a rate. FadeStart registers one timer callback that serves all lines,
 * and FadeStep removes it once it finds them all idle. Close must stop the fades while open_ is
 * still set, because restoring a line goes through ValidLine.
 */
#include "sound/volume_control.h"

#include <algorithm>
#include <cstdint>

#include "platform/audio_lines.h"

namespace {

platform::AudioLines& Lines() { return platform::AudioLines::Instance(); }
platform::AudioLine LineOf(int line) { return static_cast<platform::AudioLine>(line); }

// Holds a plain pointer, so the control must outlive the registration; its destructor sees to that
// through Close, FadeStopAll and RemoveFadeStep.
class FadeStepCallback : public IIntervalCallback {
public:
    explicit FadeStepCallback(CVolumeControl* control) : control_(control) {}
    void OnInterval() override { control_->FadeStep(); }

private:
    CVolumeControl* control_;
};

std::uintptr_t KeyOf(CVolumeControl* control) { return reinterpret_cast<std::uintptr_t>(control); }

}  // namespace

CVolumeControl::CVolumeControl(IIntervalTimer* timer) : timer_(timer) { Open(); }

// Virtual calls made by Close reach this class's own versions, as any derived part is already
// destroyed.
CVolumeControl::~CVolumeControl() { Close(); }

int CVolumeControl::Open() {
    // Reopening first puts the old saved levels back, so those are what is read and saved again
    // below.
    if (Close() != 0) return 1;
    for (int line = 0; line < kLineCount; ++line) {
        lines_[line].present = Lines().IsPresent(LineOf(line));
        lines_[line].saved.clear();
        if (lines_[line].present) Lines().Get(LineOf(line), lines_[line].saved);
    }
    open_ = true;
    return 0;
}

int CVolumeControl::Close() {
    if (!open_) return 0;
    FadeStopAll();
    open_ = false;
    return 0;
}

int CVolumeControl::GetVolume(int line, std::vector<std::uint32_t>& values) {
    if (!ValidLine(line)) return -1;
    return Lines().Get(LineOf(line), values) ? 0 : -1;
}

int CVolumeControl::SetVolume(int line, const std::vector<std::uint32_t>& values) {
    if (!ValidLine(line)) return -1;
    return Lines().Set(LineOf(line), values) ? 0 : -1;
}

int CVolumeControl::SetVolumeRate(int line, double rate) {
    if (!ValidLine(line)) return -1;
    std::vector<std::uint32_t> values;
    for (std::uint32_t saved : lines_[line].saved) {
        // Starts from the saved value, so repeated calls do not compound: a saved 40000 at rate
        // 0.5 gives 20000 each time. The clamp comes before the cast, as a double out of range
        // cannot be converted.
        const double v = std::clamp(saved * rate, 0.0, static_cast<double>(platform::AudioLines::kMaxValue));
        values.push_back(static_cast<std::uint32_t>(v));
    }
    return SetVolume(line, values);
}

int CVolumeControl::GetSavedVolume(int line, std::vector<std::uint32_t>& values) {
    if (!ValidLine(line)) return -1;
    values = lines_[line].saved;
    return 0;
}

int CVolumeControl::SaveVolume(int line) {
    if (!ValidLine(line)) return -1;
    std::vector<std::uint32_t> values;
    if (GetVolume(line, values) != 0) return 1;
    lines_[line].saved = values;
    return 0;
}

int CVolumeControl::GetVolumeRate(int line, double* rate) {
    if (!ValidLine(line) || !rate) return -1;
    std::vector<std::uint32_t> current;
    if (GetVolume(line, current) != 0) return -1;
    double now = 0, saved = 0;
    // Channels are summed, so 30000 and 10000 against a saved 40000 and 40000 give 0.5.
    for (std::uint32_t v : current) now += v;
    for (std::uint32_t v : lines_[line].saved) saved += v;
    if (saved == 0)
        *rate = now == 0 ? 0.0 : 65535.0;
    else
        *rate = now / saved;
    return 0;
}

int CVolumeControl::RestoreVolume(int line) {
    if (!ValidLine(line)) return -1;
    return SetVolume(line, lines_[line].saved) == 0 ? 0 : 2;
}

int CVolumeControl::FadeStart(int line, std::uint32_t duration, bool stopPrevious) {
    if (!ValidLine(line)) return -1;
    Fade& fade = fades_[line];
    if (stopPrevious && (fade.fadingIn || fade.fadingOut)) {
        EndCallback(line);
        fade.fadingIn = fade.fadingOut = false;
    }
    fade.elapsed.Reset();
    fade.duration = duration;
    fade.fadingIn = true;
    fade.fadingOut = false;
    // While active is set the saved level stays the target. Saving halfway through a fade to 60000
    // would make 30000 the new full level.
    if (!fade.active) SaveVolume(line);
    if (!fadeRegistered_ && timer_) {
        timer_->Add(KeyOf(this), kFadeInterval, kFadeInterval, 0, MakeSmart<FadeStepCallback>(this));
        fadeRegistered_ = true;
    }
    fade.active = true;
    // The first step is taken at once, so the line drops to near silence without waiting for the
    // timer; a duration of 0 is completed here.
    FadeStep();
    return 0;
}

int CVolumeControl::FadeStop(int line) {
    if (line < 0 || line >= kLineCount) return -1;
    EndCallback(line);
    fades_[line].fadingIn = fades_[line].fadingOut = fades_[line].active = false;
    return RestoreVolume(line);
}

void CVolumeControl::RemoveFadeStep() {
    if (!fadeRegistered_) return;
    if (timer_) timer_->Remove(KeyOf(this));
    fadeRegistered_ = false;
}

void CVolumeControl::FadeStopAll() {
    // The timer entry goes first, then each line is restored, including those without a fade.
    RemoveFadeStep();
    for (int line = 0; line < kLineCount; ++line) FadeStop(line);
}

void CVolumeControl::EndCallback(int line) {
    // The local copy keeps the callback alive during the call, and the member is emptied first, so
    // a nested stop of the same line does not call it twice.
    smart_ptr<IVolumeFadeCallback> callback = fades_[line].callback;
    fades_[line].callback = smart_ptr<IVolumeFadeCallback>();
    if (callback) callback->OnFadeEnd(line);
}

void CVolumeControl::FadeStep() {
    if (!open_) return;
    int idle = 0;
    for (int line = 0; line < kLineCount; ++line) {
        Fade& fade = fades_[line];
        if (!fade.fadingIn && !fade.fadingOut) {
            // A line that finishes in this step is not counted as idle, so the timer entry goes on
            // a later step.
            ++idle;
            continue;
        }
        // A fade of no length is over at once.
        double r = fade.duration == 0 ? 2.0 : static_cast<double>(fade.elapsed.Get()) / fade.duration;
        if (fade.fadingIn) {
            // For a duration of 100, an elapsed 50 gives rate 0.5 and 100 gives full level with
            // the fade still running; the first step after that ends it.
            if (r > 1) {
                r = 1;
                EndCallback(line);
                fade.fadingIn = fade.fadingOut = false;
            }
            SetVolumeRate(line, r);
        } else {
            if (r > 1) {
                if (fade.callback) {
                    r = 0;  // back to the saved level once the callback has run
                    EndCallback(line);
                    fade.active = false;
                } else {
                    // active stays set here, so a following FadeStart keeps the old saved level
                    // instead of saving silence.
                    r = 1;  // stays silent
                }
                fade.fadingOut = false;
            }
            SetVolumeRate(line, 1 - r);
        }
    }
    if (idle == kLineCount) RemoveFadeStep();
}
