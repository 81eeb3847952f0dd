#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <swf/Result.h>

namespace swf::detail {

// A parsed JSON value: just enough for the small configuration-like files
// the engine reads (scripted input). Numbers are doubles, strings UTF-8.
struct Json {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    // Nesting deeper than this is refused: no file we read nests past a few
    // levels, and the parser recurses once per level.
    static constexpr int kMaxDepth = 64;

    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> items;
    std::map<std::string, Json, std::less<>> members;

    static Result<Json> parse(std::string_view text);
    // The member of that name, or null when this is no object or has none.
    const Json* member(std::string_view name) const;
};

} // namespace swf::detail
