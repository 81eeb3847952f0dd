#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "../TimelineRunner.h"

namespace swf::loading {

// Reads the movies a movie imports characters from, from its own folder and
// below only, as its other loads are; a movie without a folder imports
// nothing. A file refused or unreadable gives `warn` one line.
detail::TimelineRunner::ImportReader importReader(std::filesystem::path movieFolder,
                                                  std::function<void(const std::string&)> warn);

} // namespace swf::loading
