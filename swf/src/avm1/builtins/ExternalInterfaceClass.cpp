// flash.external.ExternalInterface: calls between a movie and the page that
// hosts it. This player has no host page: it reports itself unavailable,
// registers no callbacks and calls nothing. The helpers that write values in
// the exchange's XML form are there, as movies call them directly.
#include "../Args.h"
#include "../Interpreter.h"
#include "../xml/XmlParse.h"
#include <swf/avm1/NumberFormat.h>

#include "Builtins.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

// Nesting deeper than this is written as null: a movie's object that holds
// itself must not recurse without end.
constexpr int kMaxDepth = 64;

// The five entities, as written (case counts), in one pass; unlike the XML
// parser's reading, character references stay as they are.
std::string unescapeXml(const std::string& text) {
    static constexpr std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& [entity, c] : kEntities) {
                std::string_view e(entity);
                if (text.compare(i, e.size(), e) == 0) {
                    out += c;
                    i += e.size();
                    replaced = true;
                    break;
                }
            }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string toXml(Interpreter& in, const Value& v, int depth);

// The elements from `first` up to the value's length, each in the form of
// `wrap` (with its index as the property id, or bare).
std::string elementsXml(Interpreter& in, const Value& v, uint32_t first, bool withIds, int depth) {
    std::string out;
    double n = in.toNumber(in.getOf(v, "length"));
    if (!(n > 0))
        return out;
    // A movie's length is charged before the loop runs over it.
    auto count = static_cast<uint32_t>(std::min(n, 4294967295.0));
    if (!in.charge(count))
        return out;
    for (uint32_t i = first; i < count && !in.unwinding(); ++i) {
        std::string item = toXml(in, in.getOf(v, std::to_string(i)), depth + 1);
        out += withIds ? "<property id=\"" + std::to_string(i) + "\">" + item + "</property>" : item;
        if (!in.checkLength(out.size()))
            return std::string();
    }
    return out;
}

std::string arrayXml(Interpreter& in, const Value& v, int depth) {
    return "<array>" + (v.isNullish() ? std::string() : elementsXml(in, v, 0, true, depth)) + "</array>";
}

std::string objectXml(Interpreter& in, const Value& v, int depth) {
    std::string out = "<object>";
    if (Object* o = v.objectOrNull())
        for (const std::string& name : in.enumerate(o)) {
            out += "<property id=\"" + name + "\">" + toXml(in, in.get(o, name), depth + 1) + "</property>";
            if (in.unwinding() || !in.checkLength(out.size()))
                return "<object></object>";
        }
    return out + "</object>";
}

std::string toXml(Interpreter& in, const Value& v, int depth) {
    if (depth > kMaxDepth)
        return "<null/>";
    switch (v.type()) {
    case ValueType::Undefined:
        return "<undefined/>";
    case ValueType::Null:
        return "<null/>";
    case ValueType::Boolean:
        return v.asBool() ? "<true/>" : "<false/>";
    case ValueType::Number:
        return "<number>" + formatNumber(v.asNumber()) + "</number>";
    case ValueType::String:
        return "<string>" + (v.asString().empty() ? std::string("null") : xml::escape(v.asString())) +
               "</string>";
    case ValueType::Object:
        break;
    }
    Object* o = v.asObject();
    if (o->isFunction())
        return "<null/>";
    if (o->kind() == ObjectKind::Array)
        return arrayXml(in, v, depth);
    return objectXml(in, v, depth);
}

Value available(Interpreter&, Object*, std::vector<Value>&) {
    return false;
}

// No host page: nothing registers and nothing answers.
Value addCallback(Interpreter&, Object*, std::vector<Value>&) {
    return false;
}

Value call(Interpreter&, Object*, std::vector<Value>&) {
    return Value::null();
}

Value toXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return toXml(in, arg(args, 0), 0);
}

Value arrayToXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return arrayXml(in, arg(args, 0), 0);
}

Value objectToXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return objectXml(in, arg(args, 0), 0);
}

// The arguments of a call after its first (the name of what is called).
Value argumentsToXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    const Value& v = arg(args, 0);
    return "<arguments>" + (v.isNullish() ? std::string() : elementsXml(in, v, 1, false, 0)) + "</arguments>";
}

Value escapeXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string text = in.toString(arg(args, 0));
    return text.empty() ? Value::null() : Value(xml::escape(text));
}

Value unescapeXmlFn(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string text = in.toString(arg(args, 0));
    return text.empty() || args.empty() ? Value::null() : Value(unescapeXml(text));
}

// A class of statics only: new ExternalInterface() makes nothing useful.
Value noInstance(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

constexpr NativeMethod kStatics[] = {
    {"addCallback", addCallback},
    {"call", call},
    {"_toXML", toXmlFn},
    {"_arrayToXML", arrayToXmlFn},
    {"_objectToXML", objectToXmlFn},
    {"_argumentsToXML", argumentsToXmlFn},
    {"_escapeXML", escapeXmlFn},
    {"_unescapeXML", unescapeXmlFn},
};
constexpr NativeProperty kStaticProperties[] = {{"available", available}};

} // namespace

void installExternalInterfaceClass(Interpreter& in) {
    BuiltClass c = definePackageClass(in, "flash.external", "ExternalInterface",
                                      {.constructor = noInstance, .statics = kStatics});
    defineProperties(in, c.constructor, kStaticProperties);
}

} // namespace swf::avm1
