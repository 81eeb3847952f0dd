#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swf::loading {

// %XX escapes as URLs and movies write them: every byte but letters and
// digits is escaped; decoding turns %XX back and leaves other text as it is.
std::string percentEncode(std::string_view text);
std::string percentDecode(std::string_view text);
// The script's unescape(): `+` is a space, and a broken escape is dropped up
// to its first character that is no hex digit ("%zz" gives "z").
std::string unescapeText(std::string_view text);

// Variables in the form of a query or a form post ("a=1&b=two+words"):
// pairs in their order, `+` read as a space, names and values decoded. A
// pair without `=` has an empty value; empty pairs are skipped.
std::vector<std::pair<std::string, std::string>> decodeVariables(std::string_view text);
std::string encodeVariables(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace swf::loading
