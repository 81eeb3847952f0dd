// Branches, return, exceptions and `with` blocks.
#include <algorithm>

#include "../Text.h"
#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

// The offset counts from the end of this record, and a target outside the code becomes the code's
// end: with next at 10, -4 lands on 6, but -12 lands on the end, not on 0.
void jump(Interpreter&, Ctx& ctx, Step& s) {
    int16_t offset = s.args.s16();
    if (!s.args.failed())
        s.jump(ctx, offset);
}

void branchIf(Interpreter& in, Ctx& ctx, Step& s) {
    int16_t offset = s.args.s16();
    // The pop comes first so that the condition leaves the stack even when the operand is cut
    // short.
    if (in.toBoolean(ctx.pop()) && !s.args.failed())
        s.jump(ctx, offset);
}

void doReturn(Interpreter&, Ctx& ctx, Step&) {
    ctx.returned = ctx.pop();
    // With a try still open, leaveByReturn clears this again until the pending finally blocks have
    // run.
    ctx.done = true;
}

void doThrow(Interpreter& in, Ctx& ctx, Step&) {
    in.throwValue(ctx.pop());
}

// Try: flags, the three block sizes, then where the caught value goes.
void doTry(Interpreter&, Ctx& ctx, Step& s) {
    Reader& r = s.args;
    uint8_t flags = r.u8();
    uint16_t trySize = r.u16();
    uint16_t catchSize = r.u16();
    uint16_t finallySize = r.u16();
    Ctx::Try t;
    t.catchInRegister = flags & 0x04;
    t.hasFinally = flags & 0x02;
    t.hasCatch = flags & 0x01;
    if (t.catchInRegister)
        t.catchRegister = r.u8();
    else
        t.catchName = scriptText(ctx.version, r.cString());
    if (r.failed() || ctx.tries.size() >= static_cast<size_t>(Interpreter::kMaxScopeDepth))
        return;
    // With next at 100 and sizes 20, 10 and 5, the catch starts at 120, the finally at 130, and
    // the statement ends at 135.
    t.start = s.next;
    t.catchStart = std::min(ctx.code.size(), s.next + trySize);
    t.finallyStart = std::min(ctx.code.size(), t.catchStart + catchSize);
    t.end = std::min(ctx.code.size(), t.finallyStart + finallySize);
    t.catchRegister = t.catchInRegister ? t.catchRegister : 0;
    // catchThrow cuts the stack back to this depth, dropping what the interrupted body left on it.
    t.stackDepth = ctx.stack.size();
    ctx.tries.push_back(std::move(t));
}

void with(Interpreter& in, Ctx& ctx, Step& s) {
    uint16_t size = s.args.u16();
    Object* o = in.toObject(ctx.pop());
    if (s.args.failed())
        return;
    // Too deep, or nothing to look names up in (undefined, null): the block is skipped.
    if (!o || ctx.withs.size() >= static_cast<size_t>(Interpreter::kMaxScopeDepth)) {
        s.pc = std::min(ctx.code.size(), s.next + size);
        return;
    }
    // No action closes the block: settleBlocks pops it once pc is outside start to end, end
    // excluded.
    ctx.withs.push_back({s.next, std::min(ctx.code.size(), s.next + size), o});
}

} // namespace

void addControlOps(OpTable& t) {
    setOp(t, ActionCode::Jump, jump);
    setOp(t, ActionCode::If, branchIf);
    setOp(t, ActionCode::Return, doReturn);
    setOp(t, ActionCode::Throw, doThrow);
    setOp(t, ActionCode::Try, doTry);
    setOp(t, ActionCode::With, with);
}

} // namespace swf::avm1
