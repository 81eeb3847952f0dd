#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
class Object;

// The .sol file of a local shared object (AMF0 values): a header with the
// object's name, then each member of its data by name. Numbers, booleans,
// text, null, undefined, objects, arrays and dates are kept; functions and
// clips are left out, and an object met again is stored as a reference.
std::vector<uint8_t> encodeSol(const std::string& name, Object* data);
// Reads a file made by encodeSol (or another writer of the format) into
// `into`. A file that is cut short, malformed or nested too deep changes
// nothing and reads false.
bool decodeSol(Interpreter& in, std::span<const uint8_t> bytes, Object* into);
// AMF0 values one after another, as the script tags of FLV files hold them
// (a handler's name, then its arguments); reading stops at the first damaged
// value and keeps the ones before it.
std::vector<Value> decodeAmf0Values(Interpreter& in, std::span<const uint8_t> bytes);

} // namespace swf::avm1
