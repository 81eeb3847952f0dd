#pragma once

#include <memory>

#include <swf/avm1/Value.h>

namespace swf::bitmap {
class Pixels;
struct SharedPixels;
} // namespace swf::bitmap

namespace swf::avm1 {

class Interpreter;
class Object;

// The pixels of a BitmapData object; null for anything else and once disposed.
const bitmap::Pixels* bitmapPixelsOf(const Value& v);
// True for a BitmapData object, disposed or not.
bool isBitmapData(const Value& v);
// The pixels a BitmapData object shares with what shows it; null for anything else.
std::shared_ptr<bitmap::SharedPixels> bitmapSharedPixelsOf(const Value& v);
// A new BitmapData object over pixels another one shares.
Object* makeBitmapDataSharing(Interpreter& in, std::shared_ptr<bitmap::SharedPixels> pixels);

} // namespace swf::avm1
