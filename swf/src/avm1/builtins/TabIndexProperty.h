#pragma once

namespace swf::avm1 {

class Interpreter;
class Object;

// The tabIndex accessor of clips and buttons on their prototype: unset
// (undefined) until a script sets a number, which is kept as a 32-bit
// integer (NaN and numbers out of range become the lowest one).
void defineTabIndex(Interpreter& in, Object* prototype, bool enumerable);

} // namespace swf::avm1
