/*
 * Owns one stdio stream and flushes it after each line, so no finished line waits in the buffer.
 */
#include "platform/line_file.h"

#include <cerrno>
#include <cstring>

namespace platform {

bool LineFile::Open(const std::string& hostPath, std::string* reason) {
    Close();
    file_ = std::fopen(hostPath.c_str(), "w");
    if (!file_ && reason) *reason = std::strerror(errno);
    return file_ != nullptr;
}

void LineFile::WriteLine(std::string_view text) {
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void LineFile::Close() {
    if (file_) std::fclose(file_);
    // Null makes a second Close, such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace platform
