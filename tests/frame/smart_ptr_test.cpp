/*
 * Tests a reference-counted handle: who owns the object, when it is destroyed, and which accesses
 * throw. Handles copied from one another share a block with the count, and the last one to let go
 * destroys the object if the handles own it. Counted keeps tallies of living and destroyed
 * objects, which the fixture sets to zero before each test, so ownership can be read from plain
 * numbers. Further tests cover arrays, caller-supplied blocks, MakeSmart and use from several
 * threads.
 */
#include "frame/smart_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The tallies are plain ints. A test that made or destroyed objects on several threads at once
// would need atomics; the threaded test here has one object and reads the tallies after joining.
struct Counted {
    static inline int alive = 0;
    static inline int destroyed = 0;
    int value = 7;
    Counted() { ++alive; }
    // Virtual, so that deleting a Derived through a Counted pointer runs the right destructor.
    virtual ~Counted() {
        --alive;
        ++destroyed;
    }
};

// The extra member makes this larger than Counted, so stepping through an array by the base size
// would land inside an element.
struct Derived : Counted {
    long long extra[4] = {1, 2, 3, 4};
};

class SmartPtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::alive = 0;
        Counted::destroyed = 0;
    }
};

TEST_F(SmartPtrTest, CopiesShareOneBlockAndTheLastReleaseDestroys) {
    smart_ptr<Counted> a(new Counted, true);
    smart_ptr<Counted> b(a);
    EXPECT_EQ(a.GetUseCount(), 2u);
    a.Release();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(b.GetUseCount(), 1u);
    EXPECT_EQ(Counted::alive, 1);
    b.Release();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(SmartPtrTest, NonOwningHandleNeverDestroysTheObject) {
    Counted object;
    {
        smart_ptr<Counted> borrowed(&object, false);
        smart_ptr<Counted> copy = borrowed;
        EXPECT_FALSE(copy.IsOwner());
        EXPECT_EQ(copy->value, 7);
    }
    // Read while object is still in scope, so its own destructor has not yet added to the tally.
    EXPECT_EQ(Counted::destroyed, 0);
}

TEST_F(SmartPtrTest, SelfAndSharedAssignmentKeepTheObjectAlive) {
    smart_ptr<Counted> a(new Counted, true);
    smart_ptr<Counted>& alias = a;
    // The count is 1 here. Letting go of the old object before taking the new one would destroy
    // the very object being assigned.
    a = alias;
    EXPECT_EQ(a.GetUseCount(), 1u);
    smart_ptr<Counted> b(a);
    a = b;  // same block: down by one, up by one
    EXPECT_EQ(a.GetUseCount(), 2u);
    EXPECT_EQ(Counted::alive, 1);
}

TEST_F(SmartPtrTest, AccessThroughAnEmptyHandleIsANullPointerError) {
    smart_ptr<Counted> empty;
    EXPECT_THROW(empty[0], CNullPointerException);
    EXPECT_THROW((void)empty->value, CNullPointerException);
    smart_ptr<Counted> fromNull(nullptr, true);
    // A null pointer gets no count, even when ownership is asked for.
    EXPECT_EQ(fromNull.GetUseCount(), 0u);
    EXPECT_THROW(*fromNull, CNullPointerException);
}

TEST_F(SmartPtrTest, ArrayAccessIsBoundsTested) {
    smart_ptr<int> array;
    array.Reset(new int[4]{10, 20, 30, 40}, 4);
    EXPECT_EQ(array[3], 40);
    EXPECT_EQ(&array[3], array.get() + 3);
    EXPECT_THROW(array[4], CIndexOutOfBoundsException);
    // As unsigned, -1 is the largest value, so it is refused as too high.
    EXPECT_THROW(array[static_cast<unsigned>(-1)], CIndexOutOfBoundsException);
    // The offset is added before the bounds test: index 1 reaches element 3, while index 2 would
    // be element 4, one past the end.
    array.SetOffset(2);
    EXPECT_EQ(array[1], 40);
    EXPECT_THROW(array[2], CIndexOutOfBoundsException);
}

TEST_F(SmartPtrTest, ArrayOfDerivedElementsStepsByTheDerivedSize) {
    smart_ptr<Counted> array;
    // The handle is typed on the base, yet it must step and destroy by the real element type.
    // Plain indexing or delete[] through a Counted pointer would be undefined behaviour.
    array.Reset(new Derived[3], 3);
    EXPECT_EQ(Counted::alive, 3);
    EXPECT_EQ(static_cast<Derived&>(array[2]).extra[3], 4);
    EXPECT_EQ(reinterpret_cast<char*>(&array[2]) - reinterpret_cast<char*>(&array[0]),
              static_cast<std::ptrdiff_t>(2 * sizeof(Derived)));
    array.Release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SmartPtrTest, ResetWithCountZeroLeavesTheHandleEmpty) {
    smart_ptr<int> array;
    array.Reset(static_cast<int*>(nullptr), 0);
    EXPECT_TRUE(array.IsNull());
    EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(SmartPtrTest, DeleterWithoutOwnershipIsRefusedAndNothingIsDestroyed) {
    struct NeverCalled : SmartPtrRefBlock {
        void Delete() override { ADD_FAILURE() << "deleter ran"; }
    } deleter;
    // Both the deleter and the object live on the stack, so the refused Add must neither keep nor
    // free them.
    Counted object;
    smart_ptr<Counted> handle;
    try {
        handle.Add(&object, false, 1, false, &deleter);
        FAIL() << "no exception";
    } catch (const CSyntaxException& e) {
        EXPECT_EQ(e.getMessage(), "所有権が無いのに解体オブジェクトが指定されている");
    }
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(handle.GetUseCount(), 0u);
}

TEST_F(SmartPtrTest, CallerSuppliedBlockDecidesDestruction) {
    // Static because member functions of a local class cannot use the automatic variables of the
    // enclosing function. It is reset by hand, since the fixture does not know it.
    static int deletions;
    deletions = 0;
    struct Recording : SmartPtrRefBlock {
        void Delete() override {
            ++deletions;
            delete static_cast<Counted*>(object);
        }
    };
    auto* block = new Recording;
    auto* object = new Counted;
    // Delete works from this pointer, so it is set before the handle receives the block.
    block->object = object;
    smart_ptr<Counted> handle;
    handle.Add(object, true, 1, false, block);
    handle.Release();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SmartPtrTest, AddNewAndBaseConversionShareTheBlock) {
    smart_ptr<Derived> derived;
    derived.AddNew();
    smart_ptr<Counted> base = derived;
    EXPECT_EQ(derived.GetUseCount(), 2u);
    derived.Release();
    EXPECT_EQ(Counted::alive, 1);
    base.Release();
    EXPECT_EQ(Counted::alive, 0);
}

// MakeSmart: one owning handle, and nothing else holding the object.
TEST_F(SmartPtrTest, MakeSmartGivesTheOnlyOwnerAndTheLastHandleDestroys) {
    auto a = MakeSmart<Counted>();
    EXPECT_EQ(a.GetUseCount(), 1u);
    EXPECT_TRUE(a.IsOwner());
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(Counted::alive, 1);
    smart_ptr<Counted> b = a;
    a.Release();
    EXPECT_EQ(Counted::alive, 1) << "a copy still holds it";
    b.Release();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Counted::destroyed, 1);
}

// Takes a plain value, a string, a reference and a move-only pointer, so an argument that is
// copied where it should be passed on either fails to compile or leaves outside unchanged.
struct Built {
    Built(int n, std::string s, int& out, std::unique_ptr<int> moved)
        : number(n), text(std::move(s)), target(out), held(std::move(moved)) {}
    int number;
    std::string text;
    int& target;
    std::unique_ptr<int> held;
};

// Has no constructor: MakeSmart fills the members in order, and with no arguments both must become
// zero.
struct Plain {
    int first;
    int second;
};

TEST_F(SmartPtrTest, MakeSmartPassesTheArgumentsOnAsGiven) {
    int outside = 1;
    auto built = MakeSmart<Built>(5, "five", outside, std::make_unique<int>(9));
    EXPECT_EQ(built->number, 5);
    EXPECT_EQ(built->text, "five");
    built->target = 2;
    EXPECT_EQ(outside, 2) << "a reference parameter binds to the caller's object, not a copy";
    ASSERT_TRUE(built->held);
    EXPECT_EQ(*built->held, 9);

    auto pair = MakeSmart<Plain>(3, 4);
    EXPECT_EQ(pair->first, 3);
    EXPECT_EQ(pair->second, 4);
    auto zero = MakeSmart<Plain>();
    EXPECT_EQ(zero->first, 0);
    EXPECT_EQ(zero->second, 0);
}

TEST_F(SmartPtrTest, MakeSmartOfADerivedClassGoesIntoABaseHandleWithOneOwner) {
    smart_ptr<Counted> base = MakeSmart<Derived>();
    // The temporary handle leaves no share behind, so only base is counted.
    EXPECT_EQ(base.GetUseCount(), 1u);
    EXPECT_EQ(Counted::alive, 1);
    ASSERT_TRUE(base.DynamicCast<Derived>());
    EXPECT_EQ(base.DynamicCast<Derived>()->extra[3], 4);
    base = MakeSmart<Counted>();
    EXPECT_EQ(Counted::destroyed, 1) << "the old object goes when the handle takes a new one";
    base.Release();
    EXPECT_EQ(Counted::alive, 0);
}

// Copies of one handle made and dropped on several threads at once: the
// count stays exact, and the object goes once, with the last handle, on
// whichever thread drops it.
TEST_F(SmartPtrTest, HandlesCopiedAndDroppedOnSeveralThreadsKeepAnExactCount) {
    smart_ptr<Counted> origin = MakeSmart<Counted>();
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([own = origin] {
            // Each round adds two shares and drops both, one by Release and one at the end of the
            // scope. Any lost update among the 80000 rounds would leave a count other than 1, or
            // destroy the object early.
            for (int i = 0; i < kRounds; ++i) {
                smart_ptr<Counted> copy = own;
                smart_ptr<Counted> other(copy);
                copy.Release();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(origin.GetUseCount(), 1u);
    EXPECT_EQ(Counted::alive, 1);

    // The last handle dropped on another thread while this one drops its own.
    std::thread last([held = origin]() mutable { held.Release(); });
    // Either thread may be the last to let go, so the tallies are read only after the join.
    origin.Release();
    last.join();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Counted::destroyed, 1);
}

}  // namespace
