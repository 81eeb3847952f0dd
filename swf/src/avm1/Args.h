#pragma once

#include <vector>

#include <swf/avm1/Value.h>

namespace swf::avm1 {

// The i-th argument of a built-in, undefined when it was not passed.
inline const Value& arg(const std::vector<Value>& args, size_t i) {
    static const Value kUndefined;
    return i < args.size() ? args[i] : kUndefined;
}

} // namespace swf::avm1
