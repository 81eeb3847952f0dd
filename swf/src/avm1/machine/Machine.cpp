// The stack machine's loop: one action record at a time, read through the
// bounded reader and handed to its family's handler. A record that runs past
// its block ends the block.
#include <swf/Reader.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Ops.h"

namespace swf::avm1 {
namespace {

const OpTable& handlers() {
    static const OpTable table = [] {
        OpTable t{};
        addStackOps(t);
        addArithmeticOps(t);
        addStringOps(t);
        addControlOps(t);
        addVariableOps(t);
        addObjectOps(t);
        addTimelineOps(t);
        return t;
    }();
    return table;
}

} // namespace

std::string actionName(uint8_t code) {
    switch (static_cast<ActionCode>(code)) {
#define SWF_AVM1_ACTION_NAME(name, value)                                                                    \
    case ActionCode::name:                                                                                   \
        return #name;
        SWF_AVM1_ACTION_CODES(SWF_AVM1_ACTION_NAME)
#undef SWF_AVM1_ACTION_NAME
    }
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("Unknown 0x") + kHex[code >> 4] + kHex[code & 15];
}

void Step::jump(const Interpreter::Context& ctx, int16_t offset) {
    auto target = static_cast<int64_t>(next) + offset;
    pc = target < 0 || static_cast<size_t>(target) > ctx.code.size() ? ctx.code.size()
                                                                     : static_cast<size_t>(target);
}

size_t popCount(Interpreter& in, Interpreter::Context& ctx) {
    double n = in.toNumber(ctx.pop());
    if (!(n > 0))
        return 0;
    return static_cast<size_t>(std::min<double>(n, static_cast<double>(ctx.stack.size())));
}

std::vector<Value> popArgs(Interpreter& in, Interpreter::Context& ctx) {
    size_t n = popCount(in, ctx);
    std::vector<Value> args;
    args.reserve(n);
    for (size_t i = 0; i < n; ++i)
        args.push_back(ctx.pop());
    return args;
}

void pushBool(Interpreter::Context& ctx, bool b) {
    if (ctx.version < 5)
        ctx.stack.emplace_back(b ? 1.0 : 0.0);
    else
        ctx.stack.emplace_back(b);
}

uint32_t toUint32(double d) {
    if (!std::isfinite(d))
        return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

namespace {
bool isCall(ActionCode code) {
    return code == ActionCode::CallFunction || code == ActionCode::CallMethod ||
           code == ActionCode::NewObject || code == ActionCode::NewMethod;
}
} // namespace

Value Interpreter::execute(Context& ctx) {
    const OpTable& table = handlers();
    // Warnings name the running action; a caller's action is named again once this block ends.
    struct RestoreAction {
        int& action;
        int outer;
        ~RestoreAction() { action = outer; }
    } restore{m_action, m_action}, restoreVersion{m_runningVersion, m_runningVersion};
    m_runningVersion = ctx.version;
    struct RestoreContext {
        Context*& running;
        Context* outer;
        ~RestoreContext() { running = outer; }
    } restoreContext{m_runningContext, std::exchange(m_runningContext, &ctx)};
    size_t pc = 0;
    uint64_t removals = m_clipsRemoved;
    while (!ctx.done) {
        if (m_unwind == Unwind::Abort)
            return {};
        if (m_unwind == Unwind::Throw && !catchThrow(ctx, pc))
            return {};
        settleBlocks(ctx, pc);
        if (ctx.done)
            break; // a finally block ended a return
        if (m_unwind != Unwind::None)
            continue;
        if (pc >= ctx.code.size())
            break;
        if (!charge(1))
            return {};
        Reader r(ctx.code);
        r.seek(pc);
        uint8_t op = r.u8();
        if (op == 0)
            break;
        size_t length = op >= 0x80 ? r.u16() : 0;
        auto payload = r.take(length);
        if (r.failed())
            break; // the record runs past the block
        Step step{static_cast<ActionCode>(op), Reader(payload), r.position(), r.position()};
        m_action = op;
        if (OpHandler handler = table[op])
            handler(*this, ctx, step);
        pc = step.pc;
        // A script whose own clip left the stage runs on until it calls a
        // function (or the call took the clip away), then stops; a method
        // call on nothing is no call. A clip kept for its unload handlers
        // has not left yet.
        if (isCall(static_cast<ActionCode>(op)) && !std::exchange(ctx.callSkipped, false) &&
            removals != m_clipsRemoved && ctx.haltsWithBase) {
            ClipRef ref;
            if (!m_clips.resolve(ctx.baseTarget, ref))
                break;
        }
        if (ctx.done && !ctx.tries.empty())
            leaveByReturn(ctx, pc);
        if (ctx.stack.size() > kMaxStack)
            abort("a script's stack grew too large and the script was stopped");
    }
    return ctx.returned;
}

void Interpreter::settleBlocks(Context& ctx, size_t& pc) {
    using Phase = Context::Try::Phase;
    while (!ctx.withs.empty() && (pc < ctx.withs.back().start || pc >= ctx.withs.back().end))
        ctx.withs.pop_back();
    while (!ctx.tries.empty()) {
        Context::Try& t = ctx.tries.back();
        if (pc < t.start || pc > t.end) {
            // A jump out of the try or catch block runs the finally block
            // first; one out of the finally block abandons the statement.
            if (t.phase != Phase::Finally && t.hasFinally) {
                t.phase = Phase::Finally;
                t.resuming = true;
                t.resumeAt = pc;
                pc = t.finallyStart;
                break;
            }
            ctx.tries.pop_back();
            continue;
        }
        if (t.phase == Phase::Try && pc >= t.catchStart) {
            t.phase = Phase::Finally; // the try body ended: skip the catch
            pc = t.finallyStart;
        }
        if (t.phase == Phase::Catch && pc >= t.finallyStart)
            t.phase = Phase::Finally;
        if (t.phase == Phase::Finally && pc >= t.end) {
            Context::Try done = std::move(t);
            ctx.tries.pop_back();
            if (done.rethrow) {
                throwValue(done.pending);
                return;
            }
            if (done.returning) {
                leaveByReturn(ctx, pc);
                return;
            }
            if (done.resuming)
                pc = done.resumeAt; // the outer statements see the jump in turn
            continue;
        }
        break;
    }
}

void Interpreter::leaveByReturn(Context& ctx, size_t& pc) {
    using Phase = Context::Try::Phase;
    // The innermost try or catch block with a finally block runs it before
    // the function returns; statements whose finally block is running are
    // left (a return there replaces what the block was doing).
    while (!ctx.tries.empty()) {
        Context::Try& t = ctx.tries.back();
        if (t.phase != Phase::Finally && t.hasFinally) {
            t.phase = Phase::Finally;
            t.returning = true;
            pc = t.finallyStart;
            ctx.done = false;
            return;
        }
        ctx.tries.pop_back();
    }
    ctx.done = true;
}

bool Interpreter::catchThrow(Context& ctx, size_t& pc) {
    while (!ctx.tries.empty()) {
        Context::Try& t = ctx.tries.back();
        if (t.phase == Context::Try::Phase::Try && t.hasCatch) {
            Value v = m_thrown;
            m_unwind = Unwind::None;
            t.phase = Context::Try::Phase::Catch;
            if (ctx.stack.size() > t.stackDepth)
                ctx.stack.resize(t.stackDepth);
            pc = t.catchStart;
            if (t.catchInRegister) {
                if (Value* slot = ctx.registerAt(t.catchRegister))
                    *slot = v;
            } else if (ctx.activation) {
                ctx.activation->put(t.catchName, v);
            } else {
                setVariable(ctx, t.catchName, v);
            }
            return true;
        }
        if (t.phase != Context::Try::Phase::Finally && t.hasFinally) {
            t.phase = Context::Try::Phase::Finally;
            t.rethrow = true;
            t.pending = m_thrown;
            if (ctx.stack.size() > t.stackDepth)
                ctx.stack.resize(t.stackDepth);
            m_unwind = Unwind::None;
            pc = t.finallyStart;
            return true;
        }
        ctx.tries.pop_back();
    }
    return false;
}

} // namespace swf::avm1
