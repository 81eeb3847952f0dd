#pragma once

#include <QString>

// True when a directory search for path finds a file that is neither a folder
// nor hidden nor a system file (device, socket, pipe). The last component may
// hold the wildcards * and ?; any failure is simply false.
bool FileExist(const QString& path);

// Whether name matches a pattern of * (any run) and ? (any one character).
bool wildcardMatch(const QString& pattern, const QString& name);
