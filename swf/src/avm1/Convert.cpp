// Conversions and comparisons between script values.
#include <swf/avm1/NumberFormat.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "Interpreter.h"
#include "Text.h"

namespace swf::avm1 {
namespace {

// valueOf or toString for a conversion: a missing one is missing, never
// asked of __resolve.
Value conversionMethod(Interpreter& in, Object* o, const char* name) {
    Object::Slot* slot = in.findSlot(o, name);
    if (!slot)
        return Value();
    return slot->getter ? in.get(o, name) : slot->value;
}

} // namespace

Value Interpreter::add(const Value& left, const Value& right) {
    // The right side converts first, as movies observe.
    Value b = toPrimitive(right);
    Value a = toPrimitive(left);
    if (a.isString() || b.isString()) {
        std::string text = toString(a);
        std::string tail = toString(b);
        if (!checkLength(text.size() + tail.size()))
            return Value();
        appendText(text, tail);
        return text;
    }
    // An object without a plain value is asked again, and is then NaN.
    return toNumber(a) + toNumber(b);
}

double Interpreter::toNumber(const Value& v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (v.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return version() >= 7 ? nan : 0.0;
    case ValueType::Boolean:
        return v.asBool() ? 1.0 : 0.0;
    case ValueType::Number:
        return v.asNumber();
    case ValueType::String:
        return parseNumber(v.asString(), version());
    case ValueType::Object: {
        // Without a plain value an object is NaN, and 0 to SWF 4.
        Value p = toPrimitive(v);
        if (p.isObject())
            return version() < 5 ? 0.0 : nan;
        return toNumber(p);
    }
    }
    return nan;
}

std::string Interpreter::toString(const Value& v) {
    switch (v.type()) {
    case ValueType::Undefined:
        return version() >= 7 ? "undefined" : "";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return v.asBool() ? "true" : "false";
    case ValueType::Number:
        return formatNumber(v.asNumber());
    case ValueType::String:
        return v.asString();
    case ValueType::Object:
        return objectToString(v.asObject());
    }
    return {};
}

std::string Interpreter::objectToString(Object* o) {
    // A clip reference is its path: the clip now at that path, or nothing.
    if (o->isClip()) {
        ClipRef ref;
        Object* live = m_clips.liveClip(o, ref);
        return live ? m_clips.targetPath(live) : std::string();
    }
    if (m_clips.isTextField(o))
        return m_clips.targetPath(o->clipParent) + "." + o->clipName;
    // Only a text counts: an object or a number from toString reads as the type.
    Value fn = conversionMethod(*this, o, "toString");
    if (fn.isObject() && fn.asObject()->isFunction()) {
        Value r = call(fn, o, {});
        if (r.isString())
            return r.asString();
    }
    return o->isFunction() ? "[type Function]" : "[type Object]";
}

bool Interpreter::toBoolean(const Value& v) const {
    switch (v.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return false;
    case ValueType::Boolean:
        return v.asBool();
    case ValueType::Number:
        return v.asNumber() != 0 && !std::isnan(v.asNumber());
    case ValueType::String: {
        if (version() >= 7)
            return !v.asString().empty();
        double n = parseNumber(v.asString(), version());
        return n != 0 && !std::isnan(n);
    }
    case ValueType::Object:
        return true;
    }
    return false;
}

double Interpreter::toInteger(const Value& v) {
    double n = toNumber(v);
    if (std::isnan(n))
        return 0;
    return std::trunc(n);
}

int32_t Interpreter::toInt32(const Value& v) {
    double n = toNumber(v);
    if (!std::isfinite(n))
        return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// The plain value an operator sees: valueOf's result (toString's for dates
// from SWF 6 on), undefined when there is no such method, and the object
// itself when the method gives an object (its text then comes from toString).
Value Interpreter::toPrimitive(const Value& v) {
    Object* o = v.objectOrNull();
    if (!o)
        return v;
    bool stringFirst = o->kind() == ObjectKind::Date && version() >= 6;
    Value fn = conversionMethod(*this, o, stringFirst ? "toString" : "valueOf");
    if (!fn.isObject() || !fn.asObject()->isFunction())
        return Value();
    Value r = call(fn, o, {});
    if (unwinding())
        return Value();
    return r.isObject() ? v : r;
}

Object* Interpreter::toObject(const Value& v) {
    const char* className = nullptr;
    ObjectKind kind = ObjectKind::Plain;
    Object* proto = nullptr;
    switch (v.type()) {
    case ValueType::Object:
        return v.asObject();
    case ValueType::String:
        className = "String", kind = ObjectKind::String, proto = m_realm.stringProto;
        break;
    case ValueType::Number:
        className = "Number", kind = ObjectKind::Number, proto = m_realm.numberProto;
        break;
    case ValueType::Boolean:
        className = "Boolean", kind = ObjectKind::Boolean, proto = m_realm.booleanProto;
        break;
    default:
        return nullptr;
    }
    // A value is boxed by whatever the global of its class's name is now: a
    // movie may have put its own class there. The built-in one boxes directly.
    Value ctor = boxingClass(className);
    Object* c = ctor.objectOrNull();
    if (unwinding() || !c || !c->isFunction())
        return nullptr;
    if (isBuiltInBoxing(c, proto)) {
        Object* o = make(kind, proto);
        o->primitive = v;
        return o;
    }
    return construct(ctor, {v}).objectOrNull();
}

Value Interpreter::boxingClass(const char* className) {
    // Read as a member of _global (a getter there runs), but a missing one is
    // not resolved.
    Object* holder = nullptr;
    Object::Slot* slot = findSlot(m_realm.global, className, &holder);
    if (!slot)
        return Value();
    return slot->getter ? readAccessor(holder, className, m_realm.global) : slot->value;
}

bool Interpreter::isBuiltInBoxing(Object* ctor, Object* proto) {
    if (!ctor->native)
        return false;
    Object::Slot* own = ctor->findOwn("prototype");
    return own && own->value.objectOrNull() == proto;
}

std::string Interpreter::typeOf(const Value& v) {
    switch (v.type()) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Number:
        return "number";
    case ValueType::String:
        return "string";
    case ValueType::Object:
        if (v.asObject()->isClip()) {
            // Buttons and text fields are plain objects to typeof.
            ClipRef ref;
            return m_clips.resolve(v.asObject(), ref) && !ref.list ? "object" : "movieclip";
        }
        return v.asObject()->isFunction() ? "function" : "object";
    }
    return "undefined";
}

namespace {

// A clip reference is its path, found again on use: two clips under one
// parent by the same name are one clip to the scripts comparing them.
bool sameClipPath(const Object* a, const Object* b) {
    for (int hops = 0; hops < 256; ++hops) {
        if (a == b)
            return true;
        if (!a || !b || !a->isClip() || !b->isClip() || !a->clipParent || !b->clipParent ||
            a->clipName != b->clipName)
            return false;
        a = a->clipParent;
        b = b->clipParent;
    }
    return false;
}

} // namespace

bool Interpreter::strictEquals(const Value& a, const Value& b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return true;
    case ValueType::Boolean:
        return a.asBool() == b.asBool();
    case ValueType::Number:
        // Two NaNs are equal here, as movies observe (NaN == NaN is true).
        return a.asNumber() == b.asNumber() || (std::isnan(a.asNumber()) && std::isnan(b.asNumber()));
    case ValueType::String:
        return a.asString() == b.asString();
    case ValueType::Object:
        return sameClipPath(a.asObject(), b.asObject());
    }
    return false;
}

bool Interpreter::looseEquals(const Value& a, const Value& b) {
    if (a.type() == b.type())
        return strictEquals(a, b);
    if (a.isNullish() && b.isNullish())
        return true;
    // An object equals null only when it has no plain value (no valueOf).
    if (a.isObject() && b.isNullish())
        return toPrimitive(a).isNullish();
    if (b.isObject() && a.isNullish())
        return toPrimitive(b).isNullish();
    if (a.isNullish() || b.isNullish())
        return false;
    if (a.isNumber() && b.isString())
        return a.asNumber() == toNumber(b);
    if (a.isString() && b.isNumber())
        return toNumber(a) == b.asNumber();
    if (a.isBool())
        return looseEquals(Value(a.asBool() ? 1.0 : 0.0), b);
    if (b.isBool())
        return looseEquals(a, Value(b.asBool() ? 1.0 : 0.0));
    if (a.isObject() && !b.isObject()) {
        Value p = toPrimitive(a);
        return !p.isObject() && looseEquals(p, b);
    }
    if (b.isObject() && !a.isObject()) {
        Value p = toPrimitive(b);
        return !p.isObject() && looseEquals(a, p);
    }
    return false;
}

namespace {

// A surrogate pair written as two three-byte sequences is one character.
std::vector<uint32_t> joinedChars(std::string_view text) {
    std::vector<uint32_t> chars = decodeUtf8(text);
    std::vector<uint32_t> out;
    out.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t c = chars[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < chars.size() && chars[i + 1] >= 0xdc00 &&
            chars[i + 1] <= 0xdfff) {
            out.push_back(0x10000 + ((c - 0xd800) << 10) + (chars[i + 1] - 0xdc00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Texts order by character codes. UTF-8 bytes order the same way, unless a
// text holds surrogates written one by one (their lead byte is 0xED).
bool textLess(std::string_view a, std::string_view b) {
    if (a.find('\xED') == std::string_view::npos && b.find('\xED') == std::string_view::npos)
        return a < b;
    return joinedChars(a) < joinedChars(b);
}

} // namespace

Value Interpreter::lessThan(const Value& a, const Value& b) {
    // An object without a plain value compares false, and the other side is
    // then never asked for one; a clip is a number that is no number.
    auto plainObject = [](const Value& p) { return p.isObject() && !p.asObject()->isClip(); };
    Value pa = toPrimitive(a);
    if (plainObject(pa) || unwinding())
        return false;
    Value pb = toPrimitive(b);
    if (plainObject(pb) || unwinding())
        return false;
    if (pa.isString() && pb.isString())
        return textLess(pa.asString(), pb.asString());
    double x = toNumber(pa);
    double y = toNumber(pb);
    if (std::isnan(x) || std::isnan(y))
        return Value();
    return x < y;
}

} // namespace swf::avm1
