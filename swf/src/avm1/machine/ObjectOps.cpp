// Members, object and array literals, calls, construction, function
// definitions and the class actions (instanceof, casts, extends, implements).
#include <algorithm>

#include "../Text.h"
#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

void getMember(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    Value base = ctx.pop();
    ctx.stack.push_back(in.getOf(base, name));
}

void setMember(Interpreter& in, Ctx& ctx, Step&) {
    Value v = ctx.pop();
    std::string name = in.toString(ctx.pop());
    // All three values are popped even if the base turns out not to be an object, so the stack
    // stays in step; the assignment is then dropped.
    Object* o = ctx.pop().objectOrNull();
    if (o)
        in.set(o, name, std::move(v));
}

void initArray(Interpreter& in, Ctx& ctx, Step&) {
    // popArgs takes the count first, then the values from the top down, so the value pushed last
    // becomes element 0. A count of 5 with three values left yields three elements.
    ctx.stack.emplace_back(in.makeArray(popArgs(in, ctx)));
}

void initObject(Interpreter& in, Ctx& ctx, Step&) {
    // More pairs than the stack holds make no object and take nothing.
    double count = in.toNumber(ctx.pop());
    if (count * 2 > static_cast<double>(ctx.stack.size())) {
        ctx.stack.emplace_back();
        return;
    }
    // A negative or NaN count passes the check above and ends as zero pairs, which makes an empty
    // object.
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    Object* o = in.makeObject();
    for (size_t i = 0; i < n; ++i) {
        Value v = ctx.pop();
        // Each pair has its value above its name. Pairs are set in reverse of the order they were
        // pushed, so with a repeated name the pair pushed first is set last.
        std::string name = in.toString(ctx.pop());
        in.set(o, name, std::move(v));
    }
    ctx.stack.emplace_back(o);
}

// super(...) and super.name(...): the method found above the running one's home.
Value callSuper(Interpreter& in, Object* super, const std::string& name, std::vector<Value> args) {
    Object* home = super->superHome;
    if (name.empty()) {
        // Only a real __constructor__ counts: __resolve is not asked.
        Value ctor = home && in.findSlot(home, "__constructor__") ? in.get(home, "__constructor__") : Value();
        return in.callSuperConstructor(ctor, super->superThis, std::move(args),
                                       home ? home->proto() : nullptr);
    }
    Object* from = home ? home->proto() : nullptr;
    Object* holder = nullptr;
    if (from)
        in.findSlot(from, name, &holder);
    return in.call(from ? in.get(from, name) : Value(), super->superThis, std::move(args), holder);
}

void callFunction(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    std::vector<Value> args = popArgs(in, ctx);
    // A function called by name alone runs on the scope that has it: the
    // timeline, or the locals of the function that defined it.
    Object* scope = name.find_first_of("/:.") == std::string::npos ? in.scopeLookup(ctx, name) : nullptr;
    // A function named by a path ("_root.a.f", "/a:f") runs as a method of
    // the object the path leads to.
    Object* owner = nullptr;
    size_t cut = name.find_last_of(":.");
    if (!scope && cut != std::string::npos && cut > 0 && cut + 1 < name.size())
        owner = in.getVariable(ctx, name.substr(0, cut)).objectOrNull();
    Value fn = scope   ? in.get(scope, name)
               : owner ? in.get(owner, name.substr(cut + 1))
                       : in.getVariable(ctx, name);
    // super() by name, as older compilers write it, calls the constructor above.
    if (Object* super = fn.objectOrNull(); super && super->kind() == ObjectKind::Super) {
        ctx.stack.push_back(callSuper(in, super, "", std::move(args)));
        return;
    }
    // The global object is no one's this: a global function called by name
    // (Date(), a movie's own) runs with none, as a function of nobody's.
    Object* self = owner ? owner : scope != in.global() ? scope : nullptr;
    ctx.stack.push_back(in.call(fn, self, std::move(args)));
}

void callMethod(Interpreter& in, Ctx& ctx, Step&) {
    Value nameValue = ctx.pop();
    Value base = ctx.pop();
    std::vector<Value> args = popArgs(in, ctx);
    std::string name = nameValue.isUndefined() ? std::string() : in.toString(nameValue);
    Object* o = base.isObject() ? base.asObject() : in.toObject(base);
    if (!o) {
        ctx.stack.emplace_back();
        ctx.callSkipped = true;
        return;
    }
    if (o->kind() == ObjectKind::Super) {
        ctx.stack.push_back(callSuper(in, o, name, std::move(args)));
        return;
    }
    if (name.empty()) {
        ctx.stack.push_back(in.call(o, nullptr, std::move(args)));
        return;
    }
    ctx.stack.push_back(in.call(in.get(o, name), o, std::move(args)));
}

void newObject(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    std::vector<Value> args = popArgs(in, ctx);
    ctx.stack.push_back(in.construct(in.getVariable(ctx, name), std::move(args)));
}

void newMethod(Interpreter& in, Ctx& ctx, Step&) {
    Value nameValue = ctx.pop();
    Value base = ctx.pop();
    std::vector<Value> args = popArgs(in, ctx);
    std::string name = nameValue.isUndefined() ? std::string() : in.toString(nameValue);
    Value ctor = base;
    if (!name.empty()) {
        ctor = in.getOf(base, name);
    } else if (!base.isObject()) {
        // new "text"() boxes the text first, as a call on it does.
        Object* boxed = in.toObject(base);
        ctor = boxed ? Value(boxed) : Value();
    }
    ctx.callSkipped = base.isNullish();
    ctx.stack.push_back(in.construct(ctor, std::move(args)));
}

// DefineFunction and DefineFunction2: the body is the bytes that follow.
void defineFunction(Interpreter& in, Ctx& ctx, Step& s) {
    Reader& r = s.args;
    bool two = s.op == ActionCode::DefineFunction2;
    auto fn = std::make_shared<ScriptFunction>();
    fn->name = scriptText(ctx.version, r.cString());
    uint16_t params = r.u16();
    if (two) {
        fn->isFunction2 = true;
        fn->registerCount = r.u8();
        uint8_t lo = r.u8();
        uint8_t hi = r.u8();
        fn->flags = static_cast<uint16_t>(lo | (hi << 8));
    }
    for (uint16_t i = 0; i < params && !r.failed(); ++i) {
        uint8_t reg = two ? r.u8() : 0;
        std::string name = scriptText(ctx.version, r.cString());
        fn->paramRegisters.push_back(reg);
        fn->params.push_back(std::move(name));
    }
    uint16_t size = r.u16();
    if (r.failed())
        return;
    size_t end = std::min(ctx.code.size(), s.next + size);
    fn->body = ctx.code.subspan(s.next, end - s.next);
    s.pc = end;
    // Functions came with SWF 5: their bodies keep its rules (true and false,
    // division by zero) even in an older movie.
    fn->version = std::max(ctx.version, 5);
    fn->pool = ctx.pool;
    fn->scopes = ctx.scopes;
    for (const auto& w : ctx.withs)
        fn->scopes.push_back(w.object);
    fn->target = ctx.target;
    std::string name = fn->name;
    Object* f = in.makeScriptFunction(std::move(fn));
    if (name.empty())
        ctx.stack.emplace_back(f);
    else if (ctx.activation)
        ctx.activation->put(name, f);
    else
        in.set(ctx.target, name, f);
}

void instanceOf(Interpreter& in, Ctx& ctx, Step&) {
    Value ctor = ctx.pop();
    Value obj = ctx.pop();
    // The answer is pushed directly, not through pushBool, so it isn't turned into 1 or 0 for
    // versions below 5.
    ctx.stack.emplace_back(in.instanceOf(obj.objectOrNull(), ctor.objectOrNull()));
}

void castOp(Interpreter& in, Ctx& ctx, Step&) {
    // The object is on top here and the constructor below it, the reverse of instanceOf.
    Value obj = ctx.pop();
    Value ctor = ctx.pop();
    ctx.stack.push_back(in.instanceOf(obj.objectOrNull(), ctor.objectOrNull()) ? obj : Value::null());
}

void implementsOp(Interpreter& in, Ctx& ctx, Step&) {
    Object* ctor = ctx.pop().objectOrNull();
    size_t n = popCount(in, ctx);
    std::vector<Object*> interfaces;
    for (size_t i = 0; i < n; ++i) {
        Object* o = ctx.pop().objectOrNull();
        Object* p = o ? in.ownPrototype(o) : nullptr;
        interfaces.push_back(p && !p->isClip() ? p : nullptr);
    }
    if (ctor)
        if (Object* proto = in.ownPrototype(ctor); proto && proto->interfaces.empty())
            proto->interfaces = std::move(interfaces);
}

void extends(Interpreter& in, Ctx& ctx, Step&) {
    Object* superClass = ctx.pop().objectOrNull();
    Object* subClass = ctx.pop().objectOrNull();
    if (!superClass || !subClass)
        return;
    // The subclass gets a new prototype that inherits from the superclass's one. It replaces the
    // old prototype, so members must be added to it after this action, not before.
    Object* proto = in.make(ObjectKind::Plain, in.get(superClass, "prototype").objectOrNull());
    proto->define("__constructor__", superClass, PropFlag::DontEnum);
    subClass->define("prototype", proto, PropFlag::DontEnum);
}

} // namespace

// Both function definition codes share one handler, which reads the extra register and flag fields
// only for DefineFunction2.
void addObjectOps(OpTable& t) {
    setOp(t, ActionCode::GetMember, getMember);
    setOp(t, ActionCode::SetMember, setMember);
    setOp(t, ActionCode::InitArray, initArray);
    setOp(t, ActionCode::InitObject, initObject);
    setOp(t, ActionCode::CallFunction, callFunction);
    setOp(t, ActionCode::CallMethod, callMethod);
    setOp(t, ActionCode::NewObject, newObject);
    setOp(t, ActionCode::NewMethod, newMethod);
    setOp(t, ActionCode::DefineFunction, defineFunction);
    setOp(t, ActionCode::DefineFunction2, defineFunction);
    setOp(t, ActionCode::InstanceOf, instanceOf);
    setOp(t, ActionCode::CastOp, castOp);
    setOp(t, ActionCode::ImplementsOp, implementsOp);
    setOp(t, ActionCode::Extends, extends);
}

} // namespace swf::avm1
