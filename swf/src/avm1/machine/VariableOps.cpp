// Variables by name, locals, deletion and enumeration.
#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

void getVariable(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    Value v = in.getVariable(ctx, name);
    // SWF 4 has no clip values: a name or path of a clip reads as nothing.
    if (in.version() < 5 && v.isObject() && v.asObject()->isClip())
        v = Value();
    ctx.stack.push_back(std::move(v));
}

void setVariable(Interpreter& in, Ctx& ctx, Step&) {
    Value v = ctx.pop();
    std::string name = in.toString(ctx.pop());
    in.setVariable(ctx, name, std::move(v));
}

void defineLocal(Interpreter& in, Ctx& ctx, Step&) {
    Value v = ctx.pop();
    std::string name = in.toString(ctx.pop());
    if (ctx.activation)
        ctx.activation->put(name, std::move(v));
    else
        in.setVariable(ctx, name, std::move(v));
}

void defineLocal2(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    Object* scope = ctx.activation ? ctx.activation : ctx.target;
    if (scope && !scope->findOwn(name))
        scope->put(name, Value());
}

void deleteMember(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    Object* o = ctx.pop().objectOrNull();
    ctx.stack.emplace_back(o ? o->remove(name) : false);
}

void deleteVariable(Interpreter& in, Ctx& ctx, Step&) {
    std::string name = in.toString(ctx.pop());
    // A path deletes the member of the object it leads to; its last
    // separator parts it ("o:c.f" is o's c's f).
    size_t cut = name.find_last_of(".:/");
    if (cut != std::string::npos) {
        Value held = cut == 0 ? Value() : in.getVariable(ctx, name.substr(0, cut));
        Object* owner = held.objectOrNull();
        if (!owner)
            in.notePrimitiveInPath(held);
        std::string member = name.substr(cut + 1);
        ctx.stack.emplace_back(owner && !member.empty() && owner->remove(member));
        return;
    }
    Object* scope = in.scopeLookup(ctx, name);
    ctx.stack.emplace_back(scope ? scope->remove(name) : false);
}

// Enumerate (a variable's name) and Enumerate2 (an object): undefined as the
// end mark, then the names.
void enumerate(Interpreter& in, Ctx& ctx, Step& s) {
    Value v = ctx.pop();
    Object* o =
        s.op == ActionCode::Enumerate ? in.getVariable(ctx, in.toString(v)).objectOrNull() : v.objectOrNull();
    ctx.stack.emplace_back();
    // The loop pops names off the stack: push them last-first.
    if (o) {
        auto names = in.enumerate(o);
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            ctx.stack.emplace_back(std::move(*it));
    }
}

} // namespace

void addVariableOps(OpTable& t) {
    setOp(t, ActionCode::GetVariable, getVariable);
    setOp(t, ActionCode::SetVariable, setVariable);
    setOp(t, ActionCode::DefineLocal, defineLocal);
    setOp(t, ActionCode::DefineLocal2, defineLocal2);
    setOp(t, ActionCode::Delete, deleteMember);
    setOp(t, ActionCode::Delete2, deleteVariable);
    setOp(t, ActionCode::Enumerate, enumerate);
    setOp(t, ActionCode::Enumerate2, enumerate);
}

} // namespace swf::avm1
