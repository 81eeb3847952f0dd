#pragma once

#include <optional>

#include <swf/DisplayList.h>
#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
class Object;

// A script filter object (flash.filters.*) made from a display filter, and
// back; nullopt for anything that is not a filter the renderer can draw.
Object* makeFilterObject(Interpreter& in, const Filter& filter);
std::optional<Filter> displayFilterOf(const Value& v);

} // namespace swf::avm1
