// flash.geom.Point, Rectangle and Matrix: plain objects with x, y (width,
// height; a, b, c, d, tx, ty) members; every method works on whatever those members hold,
// with the script operators' rules, as movies expect.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "GeometryObjects.h"

namespace swf::avm1 {
namespace {

// Implements the three script classes as native functions that read an object's members through
// the interpreter when called, so no geometry is cached on the C++ side. Some methods pass members
// on as they are, others turn them into numbers first, and the choice shows in the results. A null
// self reads as undefined here, while methods that write members test self before writing. Matrix
// arithmetic loads the six members into an Affine, combines it with another and stores it back.
// The tables tie script names to functions, and the install function at the end registers them.
Value member(Interpreter& in, Object* o, const char* name) {
    return o ? in.get(o, name) : Value();
}

Value memberOf(Interpreter& in, const Value& v, const char* name) {
    return in.getOf(v, name);
}

// Both operands become numbers, unlike with in.add, which follows the script's own + and can join
// texts. Which of the two a method uses is therefore visible to scripts.
double minus(Interpreter& in, const Value& a, const Value& b) {
    return in.toNumber(a) - in.toNumber(b);
}

// Edges are sums of numbers, whatever the members hold.
double sum(Interpreter& in, const Value& a, const Value& b) {
    return in.toNumber(a) + in.toNumber(b);
}

double times(Interpreter& in, const Value& a, const Value& b) {
    return in.toNumber(a) * in.toNumber(b);
}

// a < b with the script's rules (undefined when either is NaN).
bool below(Interpreter& in, const Value& a, const Value& b) {
    Value r = in.lessThan(a, b);
    // An undefined result is not a bool, so a NaN operand counts as not below.
    return r.isBool() && r.asBool();
}

// The comparisons as compiled scripts make them: >= and <= are a negated <,
// so a NaN operand makes them true, while < and > give undefined.
Value lt(Interpreter& in, const Value& a, const Value& b) {
    return in.lessThan(a, b);
}
Value gt(Interpreter& in, const Value& a, const Value& b) {
    return in.lessThan(b, a);
}
Value ge(Interpreter& in, const Value& a, const Value& b) {
    return !in.toBoolean(in.lessThan(a, b));
}
Value le(Interpreter& in, const Value& a, const Value& b) {
    return !in.toBoolean(in.lessThan(b, a));
}

// a && b && ...: the first operand that is false, else the last.
Value allOf(Interpreter& in, std::initializer_list<Value> terms) {
    // The terms are already computed when this runs, so unlike a script's && it skips no member
    // reads. The deciding term is returned unchanged, which means the answer can be undefined
    // instead of false.
    Value last;
    for (const Value& t : terms) {
        if (!in.toBoolean(t))
            return t;
        last = t;
    }
    return last;
}

Object* prototypeOf(Interpreter& in, const char* name) {
    return in.realm().prototype(name);
}

} // namespace

// The members are set directly, without running the constructor and without converting to numbers,
// so a text or undefined coordinate survives in the new point.
Object* makePoint(Interpreter& in, Value x, Value y) {
    Object* p = in.make(ObjectKind::Plain, prototypeOf(in, "flash.geom.Point"));
    in.set(p, "x", std::move(x));
    in.set(p, "y", std::move(y));
    return p;
}

Object* makeRectangle(Interpreter& in, Value x, Value y, Value w, Value h) {
    Object* r = in.make(ObjectKind::Plain, prototypeOf(in, "flash.geom.Rectangle"));
    in.set(r, "x", std::move(x));
    in.set(r, "y", std::move(y));
    in.set(r, "width", std::move(w));
    in.set(r, "height", std::move(h));
    return r;
}

namespace {

bool isA(Interpreter& in, const Value& v, const char* className) {
    Object* proto = prototypeOf(in, className);
    // The walk starts at the value's prototype, not at the value, so instances of derived classes
    // match but the class prototype itself does not. A value that is no object gives false.
    for (Object* o = v.objectOrNull() ? v.objectOrNull()->proto() : nullptr; o; o = o->proto())
        if (o == proto)
            return true;
    (void)in;
    return false;
}

// ---- Point ----

Value pointCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    // Zeros are used only when there are no arguments at all: new Point(5) takes y from the
    // missing second argument, not from this default.
    bool none = args.empty();
    in.set(self, "x", none ? Value(0.0) : args[0]);
    in.set(self, "y", none ? Value(0.0) : arg(args, 1));
    return self;
}

Value pointToString(Interpreter& in, Object* self, std::vector<Value>&) {
    return "(x=" + in.toString(member(in, self, "x")) + ", y=" + in.toString(member(in, self, "y")) + ")";
}

Value pointAdd(Interpreter& in, Object* self, std::vector<Value>& args) {
    const Value& v = arg(args, 0);
    // Addition goes through in.add and so keeps the script's + for text members, whereas
    // pointSubtract below always yields numbers.
    return makePoint(in, in.add(member(in, self, "x"), memberOf(in, v, "x")),
                     in.add(member(in, self, "y"), memberOf(in, v, "y")));
}

Value pointSubtract(Interpreter& in, Object* self, std::vector<Value>& args) {
    const Value& v = arg(args, 0);
    return makePoint(in, minus(in, member(in, self, "x"), memberOf(in, v, "x")),
                     minus(in, member(in, self, "y"), memberOf(in, v, "y")));
}

Value pointEquals(Interpreter& in, Object* self, std::vector<Value>& args) {
    const Value& v = arg(args, 0);
    // Only the argument's class is checked, not that of self. An object that merely has x and y
    // members is never equal.
    if (!isA(in, v, "flash.geom.Point"))
        return false;
    return in.looseEquals(memberOf(in, v, "x"), member(in, self, "x")) &&
           in.looseEquals(memberOf(in, v, "y"), member(in, self, "y"));
}

Value pointClone(Interpreter& in, Object* self, std::vector<Value>&) {
    return makePoint(in, member(in, self, "x"), member(in, self, "y"));
}

Value pointOffset(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    in.set(self, "x", in.add(member(in, self, "x"), arg(args, 0)));
    in.set(self, "y", in.add(member(in, self, "y"), arg(args, 1)));
    return Value();
}

Value pointLength(Interpreter& in, Object* self, std::vector<Value>&) {
    Value x = member(in, self, "x"), y = member(in, self, "y");
    return std::sqrt(times(in, x, x) + times(in, y, y));
}

Value pointNormalize(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    std::vector<Value> none;
    double length = in.toNumber(pointLength(in, self, none));
    // A zero or NaN length leaves the point alone, which also avoids dividing by zero. For (3, 4)
    // and a wanted length of 10, the length is 5 and the scale 2, giving (6, 8).
    if (length > 0) {
        double scale = in.toNumber(arg(args, 0)) / length;
        in.set(self, "x", times(in, member(in, self, "x"), scale));
        in.set(self, "y", times(in, member(in, self, "y"), scale));
    }
    return Value();
}

Value pointDistance(Interpreter& in, Object*, std::vector<Value>& args) {
    // a.subtract(b).length, so objects without the method give undefined.
    Object* a = arg(args, 0).objectOrNull();
    if (!a)
        return Value();
    Value difference = in.callMethod(a, "subtract", {arg(args, 1)});
    return in.getOf(difference, "length");
}

Value pointInterpolate(Interpreter& in, Object*, std::vector<Value>& args) {
    const Value &a = arg(args, 0), &b = arg(args, 1), &f = arg(args, 2);
    auto along = [&](const char* axis) {
        // The second point is the starting end: f = 0 gives b and f = 1 gives a. With a.x = 10,
        // b.x = 20 and f = 0.25 the result is 20 + 0.25 * (10 - 20) = 17.5.
        Value from = memberOf(in, b, axis);
        return in.add(from, times(in, f, minus(in, memberOf(in, a, axis), from)));
    };
    return makePoint(in, along("x"), along("y"));
}

Value pointPolar(Interpreter& in, Object*, std::vector<Value>& args) {
    double length = in.toNumber(arg(args, 0)), angle = in.toNumber(arg(args, 1));
    return makePoint(in, length * std::cos(angle), length * std::sin(angle));
}

constexpr NativeMethod kPointMethods[] = {
    {"toString", pointToString},   {"add", pointAdd},     {"subtract", pointSubtract},
    {"equals", pointEquals},       {"clone", pointClone}, {"offset", pointOffset},
    {"normalize", pointNormalize},
};
constexpr NativeProperty kPointProperties[] = {{"length", pointLength}};
constexpr NativeMethod kPointStatics[] = {
    {"distance", pointDistance}, {"interpolate", pointInterpolate}, {"polar", pointPolar}};

// ---- Rectangle ----

Value rectangleCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    bool none = args.empty();
    const char* names[] = {"x", "y", "width", "height"};
    for (size_t i = 0; i < 4; ++i)
        in.set(self, names[i], none ? Value(0.0) : arg(args, i));
    return self;
}

Value rectangleToString(Interpreter& in, Object* self, std::vector<Value>&) {
    return "(x=" + in.toString(member(in, self, "x")) + ", y=" + in.toString(member(in, self, "y")) +
           ", w=" + in.toString(member(in, self, "width")) +
           ", h=" + in.toString(member(in, self, "height")) + ")";
}

Value getLeft(Interpreter& in, Object* self, std::vector<Value>&) {
    return member(in, self, "x");
}

Value getTop(Interpreter& in, Object* self, std::vector<Value>&) {
    return member(in, self, "y");
}

// The far edges are not stored; they are worked out from position and size on each read, so the
// setters below have to express an edge as a change of those members.
Value getRight(Interpreter& in, Object* self, std::vector<Value>&) {
    return sum(in, member(in, self, "x"), member(in, self, "width"));
}

Value getBottom(Interpreter& in, Object* self, std::vector<Value>&) {
    return sum(in, member(in, self, "y"), member(in, self, "height"));
}

// Moves one edge, keeping the opposite one.
void moveNearEdge(Interpreter& in, Object* self, const char* position, const char* extent, const Value& to) {
    // The far edge has to be taken before either member is written, since it depends on both. With
    // x = 10 and width = 30 it is 40; moving the left edge to 15 gives width 25 and x = 15. The
    // position keeps the given value unconverted, while the extent becomes a number.
    Value farEdge = sum(in, member(in, self, position), member(in, self, extent));
    in.set(self, extent, minus(in, farEdge, to));
    in.set(self, position, to);
}

Value setLeft(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        moveNearEdge(in, self, "x", "width", arg(args, 0));
    return Value();
}

Value setTop(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        moveNearEdge(in, self, "y", "height", arg(args, 0));
    return Value();
}

Value setRight(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Moving a far edge changes the size only. An edge placed before x gives a negative width,
    // which is stored as it is and makes the rectangle empty.
    if (self)
        in.set(self, "width", minus(in, arg(args, 0), member(in, self, "x")));
    return Value();
}

Value setBottom(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        in.set(self, "height", minus(in, arg(args, 0), member(in, self, "y")));
    return Value();
}

Value getTopLeft(Interpreter& in, Object* self, std::vector<Value>&) {
    return makePoint(in, member(in, self, "x"), member(in, self, "y"));
}

Value setTopLeft(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // The two axes share no members, so they can be moved one after the other, and the bottom
    // right corner stays where it was.
    moveNearEdge(in, self, "x", "width", memberOf(in, arg(args, 0), "x"));
    moveNearEdge(in, self, "y", "height", memberOf(in, arg(args, 0), "y"));
    return Value();
}

Value getBottomRight(Interpreter& in, Object* self, std::vector<Value>& none) {
    return makePoint(in, getRight(in, self, none), getBottom(in, self, none));
}

Value setBottomRight(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // The top left corner stays put and the size absorbs the move: from x = 10, y = 10, a corner
    // of (40, 30) gives width 30 and height 20.
    in.set(self, "width", minus(in, memberOf(in, arg(args, 0), "x"), member(in, self, "x")));
    in.set(self, "height", minus(in, memberOf(in, arg(args, 0), "y"), member(in, self, "y")));
    return Value();
}

Value getSize(Interpreter& in, Object* self, std::vector<Value>&) {
    return makePoint(in, member(in, self, "width"), member(in, self, "height"));
}

Value setSize(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // The size is taken over without conversion, unlike in the corner setters, whose subtraction
    // makes it a number.
    in.set(self, "width", memberOf(in, arg(args, 0), "x"));
    in.set(self, "height", memberOf(in, arg(args, 0), "y"));
    return Value();
}

Value rectangleClone(Interpreter& in, Object* self, std::vector<Value>&) {
    return makeRectangle(in, member(in, self, "x"), member(in, self, "y"), member(in, self, "width"),
                         member(in, self, "height"));
}

bool emptyRect(Interpreter& in, const Value& r) {
    // Not (width > 0 and height > 0): NaN sizes are empty too.
    Value zero(0.0);
    return !below(in, zero, in.getOf(r, "width")) || !below(in, zero, in.getOf(r, "height"));
}

Value rectangleIsEmpty(Interpreter& in, Object* self, std::vector<Value>&) {
    // Without an object the answer is undefined, not true or false.
    return self ? Value(emptyRect(in, self)) : Value();
}

Value rectangleSetEmpty(Interpreter& in, Object* self, std::vector<Value>&) {
    if (self)
        for (const char* name : {"x", "y", "width", "height"})
            in.set(self, name, 0.0);
    return Value();
}

Value containsXY(Interpreter& in, Object* self, const Value& x, const Value& y) {
    Value left = member(in, self, "x"), top = member(in, self, "y");
    Value right = sum(in, left, member(in, self, "width")), bottom = sum(in, top, member(in, self, "height"));
    // The near edges belong to the rectangle and the far ones do not: with x = 0 and width = 10, 0
    // is inside and 10 is outside. For a NaN x the first test is true and the second undefined, so
    // the whole answer is undefined, not false.
    return allOf(in, {ge(in, x, left), lt(in, x, right), ge(in, y, top), lt(in, y, bottom)});
}

Value rectangleContains(Interpreter& in, Object* self, std::vector<Value>& args) {
    return self ? containsXY(in, self, arg(args, 0), arg(args, 1)) : Value();
}

Value rectangleContainsPoint(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    return containsXY(in, self, memberOf(in, arg(args, 0), "x"), memberOf(in, arg(args, 0), "y"));
}

Value rectangleContainsRectangle(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    const Value& r = arg(args, 0);
    Value left = member(in, self, "x"), top = member(in, self, "y");
    Value right = sum(in, left, member(in, self, "width")), bottom = sum(in, top, member(in, self, "height"));
    Value rLeft = memberOf(in, r, "x"), rTop = memberOf(in, r, "y");
    Value rRight = sum(in, rLeft, memberOf(in, r, "width")),
          rBottom = sum(in, rTop, memberOf(in, r, "height"));
    // The near corner must lie inside by the same rule as a point, but the far edges may coincide,
    // so a rectangle with a positive size contains its own copy. The strict test of the far edges
    // against left and top matters for zero sizes: within 0..10, a span of 5..5 passes but 0..0
    // fails, as 0 > 0 is false.
    return allOf(in, {ge(in, rLeft, left), lt(in, rLeft, right), ge(in, rTop, top), lt(in, rTop, bottom),
                      gt(in, rRight, left), le(in, rRight, right), gt(in, rBottom, top),
                      le(in, rBottom, bottom)});
}

Value rectangleEquals(Interpreter& in, Object* self, std::vector<Value>& args) {
    const Value& r = arg(args, 0);
    // A missing self gives false here, while the other tests of this class answer undefined.
    if (!self || !isA(in, r, "flash.geom.Rectangle"))
        return false;
    for (const char* name : {"x", "y", "width", "height"})
        if (!in.looseEquals(memberOf(in, r, name), member(in, self, name)))
            return false;
    return true;
}

void inflateBy(Interpreter& in, Object* self, const Value& dx, const Value& dy) {
    // The size grows by twice the amount that the position moves back, so the centre stays fixed:
    // x = 10, width = 20 and dx = 5 give x = 5, width = 30. Position uses a numeric difference,
    // but size uses in.add and so follows the script's + when it holds a text.
    in.set(self, "x", minus(in, member(in, self, "x"), dx));
    in.set(self, "width", in.add(member(in, self, "width"), times(in, Value(2.0), dx)));
    in.set(self, "y", minus(in, member(in, self, "y"), dy));
    in.set(self, "height", in.add(member(in, self, "height"), times(in, Value(2.0), dy)));
}

Value rectangleInflate(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        inflateBy(in, self, arg(args, 0), arg(args, 1));
    return Value();
}

Value rectangleInflatePoint(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        inflateBy(in, self, memberOf(in, arg(args, 0), "x"), memberOf(in, arg(args, 0), "y"));
    return Value();
}

void offsetBy(Interpreter& in, Object* self, const Value& dx, const Value& dy) {
    // These are numeric sums, unlike Point.offset, which adds with in.add.
    in.set(self, "x", sum(in, member(in, self, "x"), dx));
    in.set(self, "y", sum(in, member(in, self, "y"), dy));
}

Value rectangleOffset(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        offsetBy(in, self, arg(args, 0), arg(args, 1));
    return Value();
}

Value rectangleOffsetPoint(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        offsetBy(in, self, memberOf(in, arg(args, 0), "x"), memberOf(in, arg(args, 0), "y"));
    return Value();
}

// The edges of a rectangle, as numbers.
struct Edges {
    double left, top, right, bottom;
};

Edges edgesOf(Interpreter& in, const Value& r) {
    // A member that converts to NaN makes the edges built from it NaN too, and least and most then
    // carry that into the result.
    double x = in.toNumber(in.getOf(r, "x")), y = in.toNumber(in.getOf(r, "y"));
    return {x, y, x + in.toNumber(in.getOf(r, "width")), y + in.toNumber(in.getOf(r, "height"))};
}

// Math.min and Math.max: NaN wins.
double least(double a, double b) {
    // std::min alone would let the operand order decide: for (1, NaN) its comparison is false and
    // it returns 1. The explicit test makes the result the same both ways.
    return std::isnan(a) || std::isnan(b) ? std::nan("") : std::min(a, b);
}
double most(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::nan("") : std::max(a, b);
}

// other.isEmpty(), called as a script would (undefined without the method).
bool saysEmpty(Interpreter& in, const Value& other) {
    Object* o = other.objectOrNull();
    // The other rectangle is asked through its script method, so a replaced isEmpty is respected,
    // while self is tested directly with emptyRect. A value that is no object, or an undefined
    // answer, counts as not empty, and the caller goes on to read its edges.
    return o && in.toBoolean(in.callMethod(o, "isEmpty", {}));
}

Value rectangleIntersection(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    const Value& other = arg(args, 0);
    if (emptyRect(in, self) || saysEmpty(in, other))
        return makeRectangle(in, 0.0, 0.0, 0.0, 0.0);
    Edges a = edgesOf(in, self), b = edgesOf(in, other);
    // The overlap starts at the later near edge and ends at the earlier far edge: spans 0..10 and
    // 6..20 give left = 6 and width = 10 - 6 = 4. Spans that do not meet give a negative width.
    double left = most(a.left, b.left), top = most(a.top, b.top);
    Value width = least(a.right, b.right) - left, height = least(a.bottom, b.bottom) - top;
    Value zero(0.0);
    // The helper le is a negated <, so it is true for NaN as well: touching, separate and NaN
    // overlaps all end as the zero rectangle instead of one with odd sizes.
    if (in.toBoolean(le(in, width, zero)) || in.toBoolean(le(in, height, zero)))
        return makeRectangle(in, 0.0, 0.0, 0.0, 0.0);
    return makeRectangle(in, left, top, width, height);
}

Value rectangleIntersects(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // Relies on the intersection being all zeros when nothing overlaps, so rectangles that only
    // share an edge do not intersect.
    Value cut = rectangleIntersection(in, self, args);
    return !emptyRect(in, cut);
}

Value rectangleUnion(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    const Value& other = arg(args, 0);
    std::vector<Value> none;
    // An empty rectangle must not take part in the edge arithmetic, or its position would stretch
    // the result: a zero rectangle at the origin and a span of 50..60 would give 0..60. Self is
    // tested first, so when both are empty the result is the clone of the other one.
    if (emptyRect(in, self)) {
        Object* o = other.objectOrNull();
        return o ? in.callMethod(o, "clone", {}) : Value();
    }
    if (saysEmpty(in, other))
        return rectangleClone(in, self, none);
    Edges a = edgesOf(in, self), b = edgesOf(in, other);
    // The result is the bounding box, including any gap between the two: spans 0..10 and 30..40
    // give left = 0 and width = 40.
    double left = least(a.left, b.left), top = least(a.top, b.top);
    double right = most(a.right, b.right), bottom = most(a.bottom, b.bottom);
    return makeRectangle(in, left, top, right - left, bottom - top);
}

constexpr NativeMethod kRectangleMethods[] = {
    {"toString", rectangleToString},
    {"clone", rectangleClone},
    {"isEmpty", rectangleIsEmpty},
    {"setEmpty", rectangleSetEmpty},
    {"contains", rectangleContains},
    {"containsPoint", rectangleContainsPoint},
    {"containsRectangle", rectangleContainsRectangle},
    {"equals", rectangleEquals},
    {"inflate", rectangleInflate},
    {"inflatePoint", rectangleInflatePoint},
    {"offset", rectangleOffset},
    {"offsetPoint", rectangleOffsetPoint},
    {"intersection", rectangleIntersection},
    {"intersects", rectangleIntersects},
    {"union", rectangleUnion},
};
constexpr NativeProperty kRectangleProperties[] = {
    {"left", getLeft, setLeft},          {"top", getTop, setTop},
    {"right", getRight, setRight},       {"bottom", getBottom, setBottom},
    {"topLeft", getTopLeft, setTopLeft}, {"bottomRight", getBottomRight, setBottomRight},
    {"size", getSize, setSize},
};

// ---- Matrix ----

constexpr const char* kMatrixNames[] = {"a", "b", "c", "d", "tx", "ty"};

// Maps x to a * x + c * y + tx and y to b * x + d * y + ty. The defaults are the identity, so
// Affine{} serves as the reset value. Translations are in the script's pixels, not in twips as in
// the display Matrix.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine affineOf(Interpreter& in, const Value& m) {
    double v[6];
    // The loop depends on kMatrixNames, the fields of Affine and the array in store all having the
    // same order; changing one alone would mix up the members.
    for (size_t i = 0; i < 6; ++i)
        v[i] = in.toNumber(in.getOf(m, kMatrixNames[i]));
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// All six members are written as numbers, so a text or undefined member is replaced even when the
// operation did not concern it.
void store(Interpreter& in, Object* self, const Affine& m) {
    const double v[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (size_t i = 0; i < 6; ++i)
        in.set(self, kMatrixNames[i], v[i]);
}

// first, then second (the order Matrix.concat applies them).
Affine then(const Affine& m, const Affine& n) {
    // The order matters. Doubling and then moving by 5 gives tx = 0 * 1 + 5 = 5, so x = 1 lands on
    // 7; moving first gives tx = 5 * 2 = 10, and x = 1 lands on 12.
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,          m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.tx * n.a + m.ty * n.c + n.tx, m.tx * n.b + m.ty * n.d + n.ty};
}

Value matrixCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    // The identity is used only when there are no arguments. With some given, the missing ones are
    // still written from the argument list, so new Matrix(2) is not an identity with a changed a.
    if (args.empty()) {
        store(in, self, Affine{});
        return self;
    }
    for (size_t i = 0; i < 6; ++i)
        in.set(self, kMatrixNames[i], arg(args, i));
    return self;
}

Value matrixToString(Interpreter& in, Object* self, std::vector<Value>&) {
    std::string out = "(";
    for (size_t i = 0; i < 6; ++i)
        out += std::string(i ? ", " : "") + kMatrixNames[i] + "=" +
               in.toString(member(in, self, kMatrixNames[i]));
    return out + ")";
}

Value matrixClone(Interpreter& in, Object* self, std::vector<Value>&) {
    Object* m = in.make(ObjectKind::Plain, prototypeOf(in, "flash.geom.Matrix"));
    // Copies the members directly instead of through Affine, so values that are no numbers stay as
    // they are.
    for (const char* name : kMatrixNames)
        in.set(m, name, member(in, self, name));
    return m;
}

Value matrixIdentity(Interpreter& in, Object* self, std::vector<Value>&) {
    if (self)
        store(in, self, Affine{});
    return Value();
}

Value matrixConcat(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Both matrices are read in full before anything is stored, so a matrix can be concatenated
    // with itself.
    if (self)
        store(in, self, then(affineOf(in, self), affineOf(in, arg(args, 0))));
    return Value();
}

Value matrixInvert(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self)
        return Value();
    Affine m = affineOf(in, self);
    // With a = 2, d = 4, tx = 10 and the rest 0, det is 8 and the inverse has a = 0.5, d = 0.25
    // and tx = -4 * 10 / 8 = -5, which takes 12 back to 1. A NaN determinant is not equal to 0, so
    // it passes the test below and makes all six members NaN.
    double det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        store(in, self, Affine{}); // a matrix without an inverse becomes the identity
        return Value();
    }
    store(in, self,
          {m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
           (m.b * m.tx - m.a * m.ty) / det});
    return Value();
}

Value matrixRotate(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    double angle = in.toNumber(arg(args, 0));
    double cos = std::cos(angle), sin = std::sin(angle);
    // The rotation is applied after the existing matrix and so turns its translation too: a
    // quarter turn takes (tx, ty) = (10, 0) to about (0, 10). The angle is in radians.
    store(in, self, then(affineOf(in, self), {cos, sin, -sin, cos, 0, 0}));
    return Value();
}

Value matrixScale(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Scaling also comes after the existing matrix, so tx = 10 becomes 20 under a horizontal scale
    // of 2.
    if (self)
        store(in, self,
              then(affineOf(in, self), {in.toNumber(arg(args, 0)), 0, 0, in.toNumber(arg(args, 1)), 0, 0}));
    return Value();
}

Value matrixTranslate(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // Has the effect of adding a pure translation at the end, but leaves a to d untouched and
    // unconverted because it does not go through store.
    in.set(self, "tx", sum(in, member(in, self, "tx"), arg(args, 0)));
    in.set(self, "ty", sum(in, member(in, self, "ty"), arg(args, 1)));
    return Value();
}

Affine box(double sx, double sy, double angle, double tx, double ty) {
    double cos = std::cos(angle), sin = std::sin(angle);
    // This is a rotation followed by a scale and then the translation, which is why b carries sy
    // and c carries sx. With unequal scales, the reverse order would swap those two factors.
    return {sx * cos, sy * sin, -sx * sin, sy * cos, tx, ty};
}

Value matrixCreateBox(Interpreter& in, Object* self, std::vector<Value>& args) {
    // The old members are replaced, not combined. Only the translation arguments default to 0; the
    // scales and the angle are converted from whatever was passed.
    if (self)
        store(in, self,
              box(in.toNumber(arg(args, 0)), in.toNumber(arg(args, 1)), in.toNumber(arg(args, 2)),
                  args.size() > 3 ? in.toNumber(args[3]) : 0, args.size() > 4 ? in.toNumber(args[4]) : 0));
    return Value();
}

Value matrixCreateGradientBox(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // Gradients are defined over 1638.4 pixels (32768 twips) centred on 0.
    double w = in.toNumber(arg(args, 0)), h = in.toNumber(arg(args, 1));
    double angle = args.size() > 2 ? in.toNumber(args[2]) : 0;
    double x = args.size() > 3 ? in.toNumber(args[3]) : 0, y = args.size() > 4 ? in.toNumber(args[4]) : 0;
    // The translation puts the centre of the gradient in the middle of the box. For w = 819.2 the
    // scale is 0.5 and the centre x + 409.6, so the left end, -819.2 * 0.5 + 409.6 + x, falls
    // exactly on x.
    store(in, self, box(w / 1638.4, h / 1638.4, angle, x + w / 2, y + h / 2));
    return Value();
}

Value transformed(Interpreter& in, Object* self, const Value& point, bool withTranslation) {
    Affine m = affineOf(in, self);
    double x = in.toNumber(in.getOf(point, "x")), y = in.toNumber(in.getOf(point, "y"));
    // Leaving out the translation suits differences between points, which a shift of the whole
    // plane does not change. The argument is only read; the result is a new point.
    double px = m.a * x + m.c * y + (withTranslation ? m.tx : 0);
    double py = m.b * x + m.d * y + (withTranslation ? m.ty : 0);
    return makePoint(in, px, py);
}

Value matrixTransformPoint(Interpreter& in, Object* self, std::vector<Value>& args) {
    return self ? transformed(in, self, arg(args, 0), true) : Value();
}

Value matrixDeltaTransformPoint(Interpreter& in, Object* self, std::vector<Value>& args) {
    return self ? transformed(in, self, arg(args, 0), false) : Value();
}

constexpr NativeMethod kMatrixMethods[] = {
    {"toString", matrixToString},
    {"clone", matrixClone},
    {"identity", matrixIdentity},
    {"concat", matrixConcat},
    {"invert", matrixInvert},
    {"rotate", matrixRotate},
    {"scale", matrixScale},
    {"translate", matrixTranslate},
    {"createBox", matrixCreateBox},
    {"createGradientBox", matrixCreateGradientBox},
    {"transformPoint", matrixTransformPoint},
    {"deltaTransformPoint", matrixDeltaTransformPoint},
};

} // namespace

Object* makeMatrix(Interpreter& in, const Matrix& m) {
    Object* out = in.make(ObjectKind::Plain, prototypeOf(in, "flash.geom.Matrix"));
    // There are 20 twips to a pixel, so a translation of 700 becomes 35. Only tx and ty are
    // scaled, as the other four are ratios without a unit.
    store(in, out, {m.a, m.b, m.c, m.d, m.tx / 20.0, m.ty / 20.0});
    return out;
}

Matrix matrixFrom(Interpreter& in, const Value& m) {
    // Reverses makeMatrix, reading the members afresh, so changes made by a script take effect.
    // Members that are missing are converted like any other value and not replaced by the
    // identity's.
    Affine f = affineOf(in, m);
    return Matrix{f.a, f.b, f.c, f.d, f.tx * 20.0, f.ty * 20.0};
}

void installGeometryClasses(Interpreter& in) {
    auto install = [&](const char* name, const ClassSpec& spec) {
        definePackageClass(in, "flash.geom", name, spec);
    };
    install("Point", {.constructor = pointCtor,
                      .methods = kPointMethods,
                      .properties = kPointProperties,
                      .statics = kPointStatics});
    install("Rectangle",
            {.constructor = rectangleCtor, .methods = kRectangleMethods, .properties = kRectangleProperties});
    install("Matrix", {.constructor = matrixCtor, .methods = kMatrixMethods});
}

} // namespace swf::avm1
