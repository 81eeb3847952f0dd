#pragma once

#include <filesystem>
#include <string_view>

#include <swf/Result.h>

namespace swf::storage {

// Where the user's data lives: $XDG_DATA_HOME, else ~/.local/share, with the
// program's own folder below it; empty when neither can be found.
std::filesystem::path userDataFolder();

// The file a movie's shared object is kept in: one file per movie path and
// object name, below `dataFolder`, as
//   dataFolder/shared-objects/localhost/<movie path>/<name>.sol
// A `localPath` given by the movie ("/" or a folder above it) stands for the
// movie's path, so movies in one folder can share objects. Names are checked
// so that none can lead outside: each of their '/'-separated parts must be
// non-empty, not "." or "..", and free of the characters ~ % & \ ; : " ' , < > ? #
// and spaces; a local path must be a folder of the movie's path.
bool validSharedObjectName(std::string_view name);
Result<std::filesystem::path> sharedObjectFile(const std::filesystem::path& dataFolder,
                                               const std::filesystem::path& moviePath, std::string_view name,
                                               std::string_view localPath = {});

} // namespace swf::storage
