#pragma once

#include <swf/text/TextFormat.h>

#include "../Object.h"

namespace swf::avm1 {

class Interpreter;

// What a TextFormat object holds: its members, each set or null.
class TextFormatHost : public HostData {
  public:
    text::TextFormat format;
};

// The format a TextFormat object holds; null for any other value.
const text::TextFormat* textFormatOf(const Value& v);
// A new TextFormat object holding f.
Object* makeTextFormat(Interpreter& in, const text::TextFormat& f);

} // namespace swf::avm1
