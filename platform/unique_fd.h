#pragma once
// An owning handle for a host file descriptor: the one owner closes it when
// it goes, on every road out of a function, and a move hands it on without
// closing. Release gives it up unclosed (to a C stream, say); Close closes at
// once and says whether the host reported an error, for the writers that must
// know.

#include <utility>

namespace platform {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueFd() { Close(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor, no longer owned (-1 when none was).
    int Release() { return std::exchange(fd_, -1); }
    // Closes the one held, if any, and holds fd instead.
    void Reset(int fd = -1) {
        Close();
        fd_ = fd;
    }
    // Closes now; false only when the host reports an error on close.
    bool Close();

private:
    int fd_ = -1;
};

}  // namespace platform
