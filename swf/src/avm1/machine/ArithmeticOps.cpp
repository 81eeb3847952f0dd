// Numbers, logic, bits, comparisons and conversions. The SWF 4 forms convert
// both sides to numbers; the later ones follow the script's value rules.
#include <cmath>

#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

// Add, Subtract, Multiply, Divide. Adding and multiplying convert the left
// side first, the others the right side first, as movies observe.
void arithmetic(Interpreter& in, Ctx& ctx, Step& s) {
    // The right operand was pushed last, so it comes off first: for 7 - 2 the stack holds 7 below
    // 2. Both are popped before either is converted, so the conversion order below can differ from
    // the pop order.
    Value right = ctx.pop();
    Value left = ctx.pop();
    double a = 0;
    double b = 0;
    if (s.op == ActionCode::Add || s.op == ActionCode::Multiply) {
        a = in.toNumber(left);
        b = in.toNumber(right);
    } else {
        b = in.toNumber(right);
        a = in.toNumber(left);
    }
    switch (s.op) {
    case ActionCode::Add:
        ctx.stack.emplace_back(a + b);
        break;
    case ActionCode::Subtract:
        ctx.stack.emplace_back(a - b);
        break;
    case ActionCode::Multiply:
        ctx.stack.emplace_back(a * b);
        break;
    default:
        // Divide is the one code registered here that reaches this case. Below version 5 a zero
        // divisor, -0 included, yields the text #ERROR#. From version 5 on floating-point division
        // decides: 1 / 0 is Infinity and 0 / 0 is NaN. A NaN divisor does not equal 0, so it gives
        // NaN in either case.
        if (b == 0 && ctx.version < 5)
            ctx.stack.emplace_back("#ERROR#");
        else
            ctx.stack.emplace_back(a / b);
        break;
    }
}

// Both sides become numbers, right side first. NaN equals nothing, so two operands that both
// convert to NaN compare as false.
void equals(Interpreter& in, Ctx& ctx, Step&) {
    double b = in.toNumber(ctx.pop());
    double a = in.toNumber(ctx.pop());
    pushBool(ctx, a == b);
}

void less(Interpreter& in, Ctx& ctx, Step&) {
    // The right value is held unconverted so that the left one converts first, the opposite of
    // equals.
    Value right = ctx.pop();
    double a = in.toNumber(ctx.pop());
    double b = in.toNumber(right);
    pushBool(ctx, a < b);
}

void logicAnd(Interpreter& in, Ctx& ctx, Step&) {
    // Both operands are popped and converted before the && is evaluated. Folding the pops into
    // that expression would let a false right side short-circuit and leave the left value on the
    // stack.
    bool b = in.toBoolean(ctx.pop());
    bool a = in.toBoolean(ctx.pop());
    pushBool(ctx, a && b);
}

void logicOr(Interpreter& in, Ctx& ctx, Step&) {
    bool b = in.toBoolean(ctx.pop());
    bool a = in.toBoolean(ctx.pop());
    pushBool(ctx, a || b);
}

void logicNot(Interpreter& in, Ctx& ctx, Step&) {
    pushBool(ctx, !in.toBoolean(ctx.pop()));
}

void toInteger(Interpreter& in, Ctx& ctx, Step&) {
    ctx.stack.emplace_back(in.toInteger(ctx.pop()));
}

void add2(Interpreter& in, Ctx& ctx, Step&) {
    Value b = ctx.pop();
    Value a = ctx.pop();
    Value sum = in.add(a, b);
    // When the addition leaves the interpreter unwinding, nothing is pushed. Both operands are
    // gone by then, and the loop in execute deals with the throw or abort before the next action.
    if (!in.unwinding())
        ctx.stack.push_back(std::move(sum));
}

// A comparison's result as the code's version shows it: SWF 4 code sees 1
// and 0 whichever action compared.
void pushResult(Ctx& ctx, Value v) {
    // Values other than booleans pass through unchanged in every version; only true and false
    // depend on it.
    if (v.isBool())
        pushBool(ctx, v.asBool());
    else
        ctx.stack.push_back(std::move(v));
}

void less2(Interpreter& in, Ctx& ctx, Step&) {
    Value b = ctx.pop();
    Value a = ctx.pop();
    pushResult(ctx, in.lessThan(a, b));
}

void greater(Interpreter& in, Ctx& ctx, Step&) {
    Value b = ctx.pop();
    Value a = ctx.pop();
    // a > b is asked as b < a: for 5 > 3 the call is lessThan(3, 5).
    pushResult(ctx, in.lessThan(b, a));
}

void modulo(Interpreter& in, Ctx& ctx, Step&) {
    double b = in.toNumber(ctx.pop());
    double a = in.toNumber(ctx.pop());
    // fmod keeps the sign of the dividend, so -7 % 3 is -1. A zero divisor gives NaN in all
    // versions, without the #ERROR# text that Divide can produce.
    ctx.stack.emplace_back(std::fmod(a, b));
}

void increment(Interpreter& in, Ctx& ctx, Step& s) {
    // Decrement is registered to this handler too and takes the -1 branch.
    double d = s.op == ActionCode::Increment ? 1 : -1;
    ctx.stack.emplace_back(in.toNumber(ctx.pop()) + d);
}

// BitAnd, BitOr, BitXor.
void bitLogic(Interpreter& in, Ctx& ctx, Step& s) {
    int32_t b = in.toInt32(ctx.pop());
    int32_t a = in.toInt32(ctx.pop());
    // BitXor is what remains after the two tests: 5 and 3 give 1 for BitAnd, 7 for BitOr and 6
    // here. The result goes back on the stack as a double, which holds every 32-bit integer
    // exactly.
    int32_t r = s.op == ActionCode::BitAnd ? (a & b) : s.op == ActionCode::BitOr ? (a | b) : (a ^ b);
    ctx.stack.emplace_back(static_cast<double>(r));
}

// BitLShift, BitRShift, BitURShift.
void bitShift(Interpreter& in, Ctx& ctx, Step& s) {
    // Only the low five bits count: 33 shifts by 1 and -1 by 31. The mask also keeps the C++
    // shifts below the operand's width, beyond which they are undefined.
    uint32_t count = static_cast<uint32_t>(in.toInt32(ctx.pop())) & 31;
    Value v = ctx.pop();
    // The left shift works on unsigned bits so that one may move into the sign position: 1 << 31
    // gives -2147483648. The two right shifts differ in what fills the top: -8 shifted by 1 is -4
    // with BitRShift and 2147483644 with BitURShift.
    if (s.op == ActionCode::BitLShift)
        ctx.stack.emplace_back(
            static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(in.toInt32(v)) << count)));
    else if (s.op == ActionCode::BitRShift)
        ctx.stack.emplace_back(static_cast<double>(in.toInt32(v) >> count));
    else
        // The result is stored as a signed 32-bit value: 4294967295 >>> 0 is -1.
        ctx.stack.emplace_back(static_cast<double>(static_cast<int32_t>(toUint32(in.toNumber(v)) >> count)));
}

void equals2(Interpreter& in, Ctx& ctx, Step&) {
    Value b = ctx.pop();
    Value a = ctx.pop();
    pushBool(ctx, in.looseEquals(a, b));
}

void strictEquals(Interpreter&, Ctx& ctx, Step&) {
    Value b = ctx.pop();
    Value a = ctx.pop();
    pushBool(ctx, Interpreter::strictEquals(a, b));
}

void typeOf(Interpreter& in, Ctx& ctx, Step&) {
    ctx.stack.emplace_back(in.typeOf(ctx.pop()));
}

void toNumber(Interpreter& in, Ctx& ctx, Step&) {
    ctx.stack.emplace_back(in.toNumber(ctx.pop()));
}

void toString(Interpreter& in, Ctx& ctx, Step&) {
    ctx.stack.emplace_back(in.toString(ctx.pop()));
}

} // namespace

// Handlers shared by several codes tell them apart through Step::op and treat the last one as the
// fallback. A further code added to one of these lists needs its own branch in the handler, or it
// would behave as Divide, Decrement, BitXor or BitURShift.
void addArithmeticOps(OpTable& t) {
    for (auto code : {ActionCode::Add, ActionCode::Subtract, ActionCode::Multiply, ActionCode::Divide})
        setOp(t, code, arithmetic);
    setOp(t, ActionCode::Equals, equals);
    setOp(t, ActionCode::Less, less);
    setOp(t, ActionCode::And, logicAnd);
    setOp(t, ActionCode::Or, logicOr);
    setOp(t, ActionCode::Not, logicNot);
    setOp(t, ActionCode::ToInteger, toInteger);
    setOp(t, ActionCode::Add2, add2);
    setOp(t, ActionCode::Less2, less2);
    setOp(t, ActionCode::Greater, greater);
    setOp(t, ActionCode::Modulo, modulo);
    setOp(t, ActionCode::Increment, increment);
    setOp(t, ActionCode::Decrement, increment);
    for (auto code : {ActionCode::BitAnd, ActionCode::BitOr, ActionCode::BitXor})
        setOp(t, code, bitLogic);
    for (auto code : {ActionCode::BitLShift, ActionCode::BitRShift, ActionCode::BitURShift})
        setOp(t, code, bitShift);
    setOp(t, ActionCode::Equals2, equals2);
    setOp(t, ActionCode::StrictEquals, strictEquals);
    setOp(t, ActionCode::TypeOf, typeOf);
    setOp(t, ActionCode::ToNumber, toNumber);
    setOp(t, ActionCode::ToString, toString);
}

} // namespace swf::avm1
