#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <swf/Result.h>

namespace extract {

// A regular file opened for reading only, read at explicit offsets. Its size
// is taken once at opening, so a file that grows meanwhile never makes a
// reader run on; devices and pipes are refused for the same reason.
class InputFile {
  public:
    static swf::Result<InputFile> open(const std::string& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    uint64_t size() const { return m_size; }
    // Fills as much of buffer as the file holds from offset on; returns the
    // count read, which is short only at the end of the file or on a failure.
    size_t readAt(uint64_t offset, std::span<uint8_t> buffer) const;

  private:
    InputFile(int fd, uint64_t size) : m_fd(fd), m_size(size) {}

    int m_fd = -1;
    uint64_t m_size = 0;
};

} // namespace extract
