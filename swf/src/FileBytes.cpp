/*
 * Reads a whole file into memory, turning a folder, an unopenable file or one over maxSize into an
 * Error before the buffer is allocated.
 */
#include <swf/FileBytes.h>

#include <filesystem>
#include <fstream>

namespace swf {

Result<std::vector<uint8_t>> readFileBytes(const std::string& path, size_t maxSize) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return Error{path + " is a folder, not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{"cannot open " + path};
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure, so this must come before the cast to unsigned, which would make
    // it huge.
    if (size < 0)
        return Error{"cannot read " + path};
    if (static_cast<uint64_t>(size) > maxSize)
        return Error{path + " is larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Error{"cannot read " + path};
    return bytes;
}

} // namespace swf
