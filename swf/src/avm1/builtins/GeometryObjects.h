#pragma once

#include <swf/Types.h>
#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
class Object;

// flash.geom objects made by other built-ins (a bitmap's rect, a clip's transform).
Object* makePoint(Interpreter& in, Value x, Value y);
Object* makeRectangle(Interpreter& in, Value x, Value y, Value w, Value h);
// A Matrix object from a display matrix (translation in twips, shown in pixels).
Object* makeMatrix(Interpreter& in, const Matrix& m);
// The display matrix (translation in twips) that an object's a..ty members give.
Matrix matrixFrom(Interpreter& in, const Value& m);

} // namespace swf::avm1
