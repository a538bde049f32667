#pragma once
// The frame-counted fade that the logo-type scenes run: start, fade in, hold,
// fade out, end. One Step per OnMove; the frame count is raised first, so the
// fade-in begins at level 0 on the first frame and the counts are inclusive
// (a fade of N frames switches on frame N + 1).
//
// The skip rule lives beside it: a scene may be cut short once the system data
// has been saved (flag 128) and the player pushes the left button.

class CGameVars;
class CMouse;

class CFadeMachine {
public:
    enum State : int { kStart = 0, kFadeIn = 1, kHold = 2, kFadeOut = 3, kEnd = 4 };

    // Lengths in frames; a length below 1 is taken as 1.
    CFadeMachine(int fadeInFrames, int holdFrames, int fadeOutFrames);

    enum class StepResult : int {
        kRunning,   // a frame of the current state
        kSwitched,  // the state's time ran out in this frame: the next one begins
        kExit,      // the end state ran: the scene asks for its exit (every
                    // frame, until the scene control acts on it)
    };
    // One frame.
    StepResult Step();
    // Cuts the fade short: the next state is the end.
    void Skip();
    // Back to the start state (the level is full until the first step).
    void Restart();

    State GetState() const { return state_; }
    int GetFrame() const { return frame_; }
    // 0..255. On the frame a fade runs out the raw formula passes the range
    // (259, or -4 going out); the level is held to 0..255 so a caller that
    // draws it there never wraps around.
    int GetLevel() const { return level_; }
    bool IsEnd() const { return state_ == kEnd; }

private:
    static int FadeLevel(int frame, int frames);

    int fadeIn_, hold_, fadeOut_;
    State state_ = kStart;
    int frame_ = 0;
    int level_ = 255;
};

// Flag 128 set (system data saved once) and a new left-button push outside
// the mouse's guard time. Without game vars or a mouse nothing is skipped.
bool IsSkipRequested(const CGameVars* vars, CMouse* mouse);
