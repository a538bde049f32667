#pragma once
// One key or button between two reads of its state. A read sees only how
// the key stands at that moment, so a press that went down and up again
// between two reads, or a release and a new press of a key that stayed down
// at both, would leave no trace. The events of the window's message stream
// are noted here as they come, and each read reports:
// - a press since the last read: down (also when it is up again by now);
// - a key down at the last read, released and pressed again since: up now,
//   and down at the next read (the new press is one more push);
// - otherwise the state as read.
// So every press reads as one up-to-down change in exactly one read.

class PressLatch {
public:
    void Note(bool down) { (down ? sawDown_ : sawUp_) = true; }

    // `held`: the state read now. Returns what the read reports.
    bool Read(bool held) {
        bool report;
        if (pending_) {
            report = true;
            pending_ = false;
        } else if (reported_ && sawUp_ && sawDown_) {
            report = false;
            pending_ = true;
        } else {
            report = held || sawDown_;
        }
        sawDown_ = sawUp_ = false;
        reported_ = report;
        return report;
    }

    // Forgets the events and the last report (the key reads as it stands).
    void Reset() { *this = PressLatch(); }

private:
    bool sawDown_ = false, sawUp_ = false;
    bool reported_ = false;  // down at the last read
    bool pending_ = false;   // a new press held back for the next read
};
