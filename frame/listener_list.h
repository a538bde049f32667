#pragma once
// CListenerList: listeners called in the order they were added; a listener
// whose enabled flag is clear is skipped. The list does not own them.

#include <list>

class CListener {
public:
    virtual void OnNotify0(void* arg) = 0;
    virtual void OnNotify1(void* arg) = 0;
    virtual ~CListener() = default;

    bool enabled = true;
};

class CListenerList {
public:
    void Add(CListener* listener) { listeners_.push_back(listener); }
    // Removes every occurrence.
    void Remove(CListener* listener) { listeners_.remove(listener); }
    void Clear() { listeners_.clear(); }
    bool IsEmpty() const { return listeners_.empty(); }

    void NotifyAll0(void* arg);
    void NotifyAll1(void* arg);

private:
    std::list<CListener*> listeners_;
};
