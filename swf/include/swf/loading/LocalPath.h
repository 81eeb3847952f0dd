#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <swf/Result.h>

namespace swf::loading {

// Where a movie's request for a file leads: a file in the movie's own folder
// or below it. A plain relative path or a file: URL inside the folder is
// accepted; `..` leading out, absolute paths elsewhere, symbolic links
// pointing out and every other scheme (http:, ftp:, ...) are refused with a
// one-line reason. A query ("?a=1") or fragment is not part of the file name.
Result<std::filesystem::path> resolveLocalPath(const std::filesystem::path& movieFolder,
                                               std::string_view request);

// The address scripts know a file in the movie's folder by (what _url
// says): file:/// and the file's path below the folder, so the folder is the
// root of the movie's world and scripts never learn where it lies on disk.
std::string folderAddress(const std::filesystem::path& movieFolder, const std::filesystem::path& file);

} // namespace swf::loading
