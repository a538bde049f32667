/*
 * Checks that CCOMBase keeps its count per thread and calls the installed platform::ComService
 * only as that count leaves zero or comes back to it. FakeCom plays the service, counting the
 * calls and answering Initialize with a chosen result. Every test counts on fresh threads, so each
 * count starts at zero and nothing carries over from another test.
 */
#include "frame/com_base.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com.h"

namespace {

// Must outlive the threads of its test: the destructor takes the service away again.
class FakeCom : public platform::ComService {
public:
    FakeCom() { platform::InstallComService(this); }
    ~FakeCom() override { platform::InstallComService(nullptr); }
    int Initialize() override {
        ++initialized;
        return result;
    }
    void Uninitialize() override { ++uninitialized; }
    int result = 0;
    int initialized = 0;
    int uninitialized = 0;
};

TEST(COMBase, InitialisesOnFirstUseAndUninitialisesAfterLast) {
    FakeCom com;
    std::thread([&] {
        EXPECT_EQ(CCOMBase::inc_ref(), 0);
        EXPECT_EQ(CCOMBase::inc_ref(), 0);
        EXPECT_EQ(com.initialized, 1);
        EXPECT_EQ(CCOMBase::dec_ref(), 0);
        EXPECT_EQ(com.uninitialized, 0);
        EXPECT_EQ(CCOMBase::dec_ref(), 0);
        EXPECT_EQ(com.uninitialized, 1);
    }).join();
}

TEST(COMBase, CountsArePerThread) {
    FakeCom com;
    std::thread([&] { EXPECT_EQ(CCOMBase::inc_ref(), 0); }).join();
    // Were the count shared, it would already stand at 1 here and this call would not initialise.
    std::thread([&] { EXPECT_EQ(CCOMBase::inc_ref(), 0); }).join();
    EXPECT_EQ(com.initialized, 2);
}

TEST(COMBase, DecrementWithoutIncrementDoesNothing) {
    FakeCom com;
    std::thread([&] { EXPECT_EQ(CCOMBase::dec_ref(), 1); }).join();
    EXPECT_EQ(com.uninitialized, 0);
}

TEST(COMBase, RefusedInitialisationKeepsTheCountAtZero) {
    FakeCom com;
    com.result = 1;  // "already initialised" counts as a refusal too
    std::thread([&] {
        EXPECT_EQ(CCOMBase::inc_ref(), 1);
        EXPECT_EQ(CCOMBase::dec_ref(), 0);  // count now -1: nothing to undo
        EXPECT_EQ(com.uninitialized, 0);
        EXPECT_EQ(CCOMBase::inc_ref(), 0);  // -1 back to 0: not initialised again
        EXPECT_EQ(com.initialized, 1);
        EXPECT_EQ(CCOMBase::inc_ref(), 1);  // at 0 it tries again
        EXPECT_EQ(com.initialized, 2);
    }).join();
}

}  // namespace
