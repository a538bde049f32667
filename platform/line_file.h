#pragma once
// A text file named by a host path (as an environment variable gives it),
// emptied when it is opened and written a line at a time. Each line reaches
// the file at once, so a reader sees it while the run goes on and a run that
// ends abruptly keeps what it wrote.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class LineFile {
public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile() { Close(); }

    // Creates or empties the file (an open file is closed first); false with
    // the host's reason when it cannot be written.
    bool Open(const std::string& hostPath, std::string* reason);
    bool IsOpen() const { return file_ != nullptr; }
    // Writes the text and a line end; nothing when the file is not open.
    void WriteLine(std::string_view text);
    void Close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace platform
