/*
 * Wraps a POSIX descriptor and the size noted at opening; reads use pread, which moves no file
 * position, so callers can jump between offsets freely.
 */
#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace extract {

swf::Result<InputFile> InputFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return swf::Error{std::strerror(errno)};
    struct stat info {};
    // Checks the open descriptor rather than the path, so the answer concerns the very file that
    // will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return swf::Error{"not a regular file"};
    }
    return InputFile(fd, static_cast<uint64_t>(info.st_size));
}

InputFile::InputFile(InputFile&& other) noexcept : m_fd(other.m_fd), m_size(other.m_size) {
    // The destructor skips -1; otherwise both objects would close the same descriptor.
    other.m_fd = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_size = other.m_size;
        other.m_fd = -1;
    }
    return *this;
}

InputFile::~InputFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

size_t InputFile::readAt(uint64_t offset, std::span<uint8_t> buffer) const {
    if (offset >= m_size)
        return 0;
    // Cannot wrap, as offset is below m_size: 10 bytes asked for at offset 95 of 100 become 5.
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(buffer.size(), m_size - offset));
    size_t done = 0;
    while (done < wanted) {
        const ssize_t got =
            ::pread(m_fd, buffer.data() + done, wanted - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace extract
