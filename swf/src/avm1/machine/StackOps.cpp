// Push, Pop, duplicates, registers and the constant pool.
#include "../Text.h"
#include "Ops.h"

namespace swf::avm1 {
namespace {

// Push: typed values one after another until the payload ends.
void push(Interpreter&, Interpreter::Context& ctx, Step& s) {
    Reader& r = s.args;
    // Ends at the payload's end or at the first failed read; values pushed before a failure stay
    // on the stack.
    while (!r.atEnd()) {
        uint8_t type = r.u8();
        Value v;
        switch (type) {
        case 0:
            v = scriptText(ctx.version, r.cString());
            break;
        case 1:
            v = static_cast<double>(r.f32());
            break;
        case 2:
            v = Value::null();
            break;
        case 3:
            // Type 3 has no payload: v keeps its default, undefined.
            break;
        case 4: {
            // A register that does not exist still pushes undefined, so the stack grows by one
            // either way.
            if (const Value* slot = ctx.registerAt(r.u8()))
                v = *slot;
            break;
        }
        case 5:
            v = r.u8() != 0;
            break;
        case 6:
            v = r.f64();
            break;
        case 7:
            v = static_cast<double>(r.s32());
            break;
        case 8:
        case 9: {
            // Type 8 has a one-byte index, enough for entries 0 to 255; type 9 has two bytes. With
            // no pool, or an index past its end, undefined is pushed.
            size_t index = type == 8 ? r.u8() : r.u16();
            if (ctx.pool && index < ctx.pool->size())
                v = (*ctx.pool)[index];
            break;
        }
        default:
            // The length of an unknown type's value is unknown too, so nothing after it can be
            // read.
            r.fail();
            break;
        }
        if (r.failed())
            break; // a value cut short is not pushed
        ctx.stack.push_back(std::move(v));
    }
}

void pop(Interpreter&, Interpreter::Context& ctx, Step&) {
    ctx.pop();
}

void pushDuplicate(Interpreter&, Interpreter::Context& ctx, Step&) {
    Value v = ctx.stack.empty() ? Value() : ctx.stack.back();
    ctx.stack.push_back(std::move(v));
}

void stackSwap(Interpreter&, Interpreter::Context& ctx, Step&) {
    // With 1 below 2 on top, a is 2 and b is 1; pushing a first leaves 1 on top.
    Value a = ctx.pop();
    Value b = ctx.pop();
    ctx.stack.push_back(std::move(a));
    ctx.stack.push_back(std::move(b));
}

void storeRegister(Interpreter&, Interpreter::Context& ctx, Step& s) {
    uint8_t reg = s.args.u8();
    // The value is copied, not popped. A missing operand or register stores nothing.
    Value* slot = s.args.failed() ? nullptr : ctx.registerAt(reg);
    if (slot)
        *slot = ctx.stack.empty() ? Value() : ctx.stack.back();
}

void constantPool(Interpreter&, Interpreter::Context& ctx, Step& s) {
    Reader& r = s.args;
    uint16_t count = r.u16();
    // Built apart and then swapped in, so a holder of the previous pool keeps its strings.
    auto pool = std::make_shared<ConstantPool>();
    // The count is only an upper limit: a payload cut short leaves a smaller pool of whole
    // strings.
    for (uint16_t i = 0; i < count && !r.failed(); ++i) {
        std::string text = r.cString();
        if (!r.failed())
            pool->push_back(scriptText(ctx.version, std::move(text)));
    }
    ctx.pool = std::move(pool);
}

} // namespace

void addStackOps(OpTable& t) {
    setOp(t, ActionCode::Push, push);
    setOp(t, ActionCode::Pop, pop);
    setOp(t, ActionCode::PushDuplicate, pushDuplicate);
    setOp(t, ActionCode::StackSwap, stackSwap);
    setOp(t, ActionCode::StoreRegister, storeRegister);
    setOp(t, ActionCode::ConstantPool, constantPool);
}

} // namespace swf::avm1
