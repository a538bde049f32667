/*
 * Checks which listeners a notification reaches and in what order: recorders append to one shared
 * log, which each test compares whole.
 */
#include "frame/listener_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Recorder : public CListener {
public:
    Recorder(std::string& log, char name) : log_(log), name_(name) {}
    void OnNotify0(void* arg) override { Note('0', arg); }
    void OnNotify1(void* arg) override { Note('1', arg); }

private:
    // `arg` must point to a char; listener 'a' given 'x' through hook 0 adds "a0x ".
    void Note(char op, void* arg) {
        log_ += name_;
        log_ += op;
        log_ += *static_cast<const char*>(arg);
        log_ += ' ';
    }
    std::string& log_;
    char name_;
};

TEST(ListenerList, NotifiesEnabledListenersInOrder) {
    std::string log;
    Recorder a(log, 'a'), b(log, 'b'), c(log, 'c');
    CListenerList list;
    EXPECT_TRUE(list.IsEmpty());
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // Disabled after being added, so the flag has to take effect on a listener already in the
    // list.
    b.enabled = false;
    char x = 'x', y = 'y';
    list.NotifyAll0(&x);
    list.NotifyAll1(&y);
    EXPECT_EQ(log, "a0x c0x a1y c1y ");
}

TEST(ListenerList, RemoveDropsEveryOccurrence) {
    std::string log;
    Recorder a(log, 'a'), b(log, 'b');
    CListenerList list;
    list.Add(&a);
    list.Add(&b);
    // Added twice: a removal stopping at the first match would log "b0x a0x ".
    list.Add(&a);
    list.Remove(&a);
    char x = 'x';
    list.NotifyAll0(&x);
    EXPECT_EQ(log, "b0x ");
    // `b` is still listed here, so Clear has an entry to drop.
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
