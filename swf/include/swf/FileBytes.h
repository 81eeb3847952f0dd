#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <swf/Result.h>

namespace swf {

// A whole file's bytes, refused (not truncated) when it is larger than maxSize.
Result<std::vector<uint8_t>> readFileBytes(const std::string& path, size_t maxSize);

} // namespace swf
