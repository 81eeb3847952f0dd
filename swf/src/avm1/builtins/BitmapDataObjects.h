#pragma once

#include <swf/avm1/Value.h>

namespace swf::bitmap {
class Pixels;
}

namespace swf::avm1 {

// The pixels of a BitmapData object; null for anything else and once disposed.
const bitmap::Pixels* bitmapPixelsOf(const Value& v);
// True for a BitmapData object, disposed or not.
bool isBitmapData(const Value& v);

} // namespace swf::avm1
