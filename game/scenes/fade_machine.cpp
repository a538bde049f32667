/*
 * Raises a level from 0 to 255, holds it and brings it back to 0, one frame per Step. The end of a
 * state clears frame_, and the next Step raises it to 1 before using it, so the hold and the
 * fade-out begin at frame 1 while the fade-in also shows frame 0.
 */
#include "game/scenes/fade_machine.h"

#include <algorithm>

#include "frame/mouse.h"
#include "game/shell/game_vars.h"

CFadeMachine::CFadeMachine(int fadeInFrames, int holdFrames, int fadeOutFrames)
    : fadeIn_(std::max(1, fadeInFrames)), hold_(std::max(1, holdFrames)), fadeOut_(std::max(1, fadeOutFrames)) {}

// With 60 frames, frame 30 gives 127 and frame 61 gives 259, which is clamped to 255. The division
// is defined because the constructor raises each length to at least 1.
int CFadeMachine::FadeLevel(int frame, int frames) { return std::clamp(frame * 255 / frames, 0, 255); }

CFadeMachine::StepResult CFadeMachine::Step() {
    ++frame_;
    if (state_ == kStart) {
        level_ = 255;
        frame_ = 0;
        state_ = kFadeIn;
        // falls through into the fade-in in this same frame
    }
    auto advance = [this](State next, int frames) {
        if (frame_ <= frames) return StepResult::kRunning;
        frame_ = 0;
        state_ = next;
        return StepResult::kSwitched;
    };
    switch (state_) {
        case kFadeIn: level_ = FadeLevel(frame_, fadeIn_); return advance(kHold, fadeIn_);
        case kHold: level_ = 255; return advance(kFadeOut, hold_);
        case kFadeOut: level_ = 255 - FadeLevel(frame_, fadeOut_); return advance(kEnd, fadeOut_);
        case kEnd:
        case kStart: level_ = 255; return StepResult::kExit;
    }
    return StepResult::kExit;
}

void CFadeMachine::Skip() {
    frame_ = 0;
    state_ = kEnd;
}

void CFadeMachine::Restart() {
    state_ = kStart;
    frame_ = 0;
    level_ = 255;
}

bool IsSkipRequested(const CGameVars* vars, CMouse* mouse) {
    if (!vars || !mouse || vars->IsSystemDataUnwritten()) return false;
    return mouse->IsPushLButton();
}
