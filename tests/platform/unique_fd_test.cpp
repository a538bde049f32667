/*
 * Hands pipe ends to UniqueFd handles and asks the kernel which descriptors are still open after
 * scope ends, moves, Reset, Release and Close. Pipe keeps the bare numbers and closes nothing
 * itself, so a number can still be probed once its handle is gone. Such a probe means something
 * only while nothing else opens a descriptor in between, because the kernel hands out freed
 * numbers again.
 */
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

using platform::UniqueFd;

// F_GETFD only reads flags and so changes nothing; EBADF is the error that says the number is not
// open.
bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Both ends of a fresh pipe; the test owns them through the handles it makes.
struct Pipe {
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read = fds[0];
        write = fds[1];
    }
    int read = -1;
    int write = -1;
};

TEST(FileDescriptorTest, ClosesWhenTheOwnerGoes) {
    Pipe pipe;
    UniqueFd keep(pipe.write);
    {
        UniqueFd handle(pipe.read);
        EXPECT_TRUE(handle.IsOpen());
        EXPECT_EQ(handle.Get(), pipe.read);
    }
    EXPECT_FALSE(IsOpenDescriptor(pipe.read));
    EXPECT_TRUE(IsOpenDescriptor(pipe.write));
}

TEST(FileDescriptorTest, AMovedFromHandleDoesNotClose) {
    Pipe pipe;
    UniqueFd keep(pipe.write);
    UniqueFd target;
    {
        UniqueFd source(pipe.read);
        target = std::move(source);
        EXPECT_FALSE(source.IsOpen());  // NOLINT(bugprone-use-after-move): that is the point
        UniqueFd constructed(std::move(target));
        EXPECT_FALSE(target.IsOpen());  // NOLINT(bugprone-use-after-move)
        // Ownership goes back to the outer handle, so only emptied handles are destroyed at the
        // end of this block.
        target = std::move(constructed);
    }
    EXPECT_TRUE(IsOpenDescriptor(pipe.read)) << "the moved-from handles closed it on their way out";
    EXPECT_EQ(target.Get(), pipe.read);
    target.Reset();
    EXPECT_FALSE(IsOpenDescriptor(pipe.read));
}

TEST(FileDescriptorTest, TakingAnotherDescriptorClosesTheOldOne) {
    Pipe pipe;
    UniqueFd handle(pipe.read);
    // The assignment closes the read end and empties the temporary, whose destruction then leaves
    // the write end open.
    handle = UniqueFd(pipe.write);
    EXPECT_FALSE(IsOpenDescriptor(pipe.read));
    EXPECT_TRUE(IsOpenDescriptor(pipe.write));
    handle.Reset();
    EXPECT_FALSE(IsOpenDescriptor(pipe.write));
}

TEST(FileDescriptorTest, ReleaseHandsItOnOpen) {
    Pipe pipe;
    UniqueFd keep(pipe.write);
    int released = -1;
    {
        UniqueFd handle(pipe.read);
        released = handle.Release();
        EXPECT_FALSE(handle.IsOpen());
    }
    EXPECT_EQ(released, pipe.read);
    EXPECT_TRUE(IsOpenDescriptor(released));
    // After Release no handle will close the descriptor, so the test must.
    EXPECT_EQ(::close(released), 0);
}

TEST(FileDescriptorTest, CloseSaysWhetherTheHostClosedItAndClosesOnce) {
    Pipe pipe;
    UniqueFd keep(pipe.write);
    // Held by pointer so that the destructor can be run at a chosen moment, after the number is in
    // use again.
    auto handle = std::make_unique<UniqueFd>(pipe.read);
    EXPECT_TRUE(handle->Close());
    EXPECT_FALSE(handle->IsOpen());
    EXPECT_FALSE(IsOpenDescriptor(pipe.read));
    EXPECT_TRUE(handle->Close()) << "nothing left to close is no failure";
    // The host hands the freed number out again; the closed handle must not
    // close the new owner's descriptor when it goes.
    Pipe reused;
    UniqueFd reusedRead(reused.read), reusedWrite(reused.write);
    handle.reset();
    EXPECT_TRUE(IsOpenDescriptor(reused.read));
    EXPECT_TRUE(IsOpenDescriptor(reused.write));

    UniqueFd notOpen(1 << 22);  // far above any descriptor this process has
    EXPECT_FALSE(notOpen.Close()) << "the host's error on close comes back";
}

}  // namespace
