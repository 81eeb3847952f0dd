#pragma once

#include <vector>

#include <swf/DisplayList.h>
#include <swf/Reader.h>

namespace swf {

// Reads a FILTERLIST (count byte and records). Stops at the first record that
// is cut short or of an unknown kind, keeping the ones before it; the reader
// is failed then, since nothing after an unreadable record can be located.
std::vector<Filter> readFilterList(Reader& reader);

} // namespace swf
