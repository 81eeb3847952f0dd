// Function: call and apply.
#include <algorithm>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// A `this` that is no object (or boxes to none) is _global.
Object* thisFor(Interpreter& in, const Value& v) {
    Object* o = in.toObject(v);
    return o ? o : in.global();
}

Value functionCall(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* thisObject = thisFor(in, arg(args, 0));
    std::vector<Value> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return in.call(self, thisObject, std::move(rest));
}

Value functionApply(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* thisObject = thisFor(in, arg(args, 0));
    std::vector<Value> list;
    if (Object* a = arg(args, 1).objectOrNull()) {
        double n = in.toNumber(in.get(a, "length"));
        size_t count = n > 0 ? static_cast<size_t>(std::min(n, 65536.0)) : 0;
        for (size_t i = 0; i < count; ++i)
            list.push_back(in.get(a, std::to_string(i)));
    }
    return in.call(self, thisObject, std::move(list));
}

// Function(x) gives x back; Function() a bare object, new Function() a plain one.
Value functionCtor(Interpreter& in, Object*, std::vector<Value>& args) {
    if (in.takeConstructing())
        return in.makeObject();
    if (!args.empty())
        return args[0];
    return in.make(ObjectKind::Plain, nullptr);
}

constexpr NativeMethod kMethods[] = {{"call", functionCall}, {"apply", functionApply}};

} // namespace

void installFunctionClass(Interpreter& in) {
    defineClass(in, {.name = "Function", .constructor = functionCtor, .methods = kMethods},
                in.realm().functionProto);
    // Version 5 movies have functions but no Function global.
    if (Object::Slot* slot = in.global()->findOwn("Function"))
        slot->flags |= PropFlag::HiddenBelow6;
}

} // namespace swf::avm1
