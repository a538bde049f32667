#pragma once
// CGameSubTask: the small looping animation that marks a message shown in
// full while the game waits for the player. It steps through a range of a
// picture list, showing each picture for delayFrames updates, and draws the
// current one at (x, y). The layout configuration fills the list, range,
// place and rate; the message mode starts, updates and draws it.

#include "frame/counter.h"
#include "frame/smart_ptr.h"

class CPlaneLoaderEx;
class CSurface;

class CGameSubTask {
public:
    static constexpr int kDefaultDelay = 15;

    CGameSubTask() = default;
    virtual ~CGameSubTask() = default;

    // One update: the wait takes a step, and when it runs out the next
    // picture comes (after the last, the first again).
    virtual void Update();
    // Draws the current picture at (x, y): with its alpha when the picture
    // carries one, else with its colour key.
    virtual void Draw(CSurface* target);
    // Stops the animation; with on, starts it again at the first picture.
    // It stays stopped without a picture list or without frames.
    virtual void Start(bool on);
    virtual bool IsActive() const { return active_; }
    // A hidden mark goes on animating but draws nothing; shown by default.
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }

    // The pictures and the range first .. first + count - 1 of the list.
    // Takes effect at the next Start.
    void SetFrames(const smart_ptr<CPlaneLoaderEx>& list, int first, int count);
    // The picture index shown now.
    int GetFrame() const { return frame_.current; }

    // Updates per picture ("#mes_next" n) and the place ("#mes_next" x, y).
    int delayFrames = kDefaultDelay;
    int x = 0;
    int y = 0;

private:
    smart_ptr<CPlaneLoaderEx> pictures_;
    int firstFrame_ = 0;
    int frameCount_ = 0;
    CCounter frame_;
    CCounter delay_;
    bool active_ = false;
    bool visible_ = true;
};
