// The stack machine: one action record at a time, read through the bounded
// reader. A record that runs past its block ends the block.
#include <swf/Reader.h>
#include <swf/avm1/NumberFormat.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Context.h"
#include "Interpreter.h"
#include "Text.h"

namespace swf::avm1 {
namespace {

// Runs one block of action bytecode against a value stack, from its first record until it returns,
// ends, or is stopped by a throw or a cap. Before each record the main loop deals with a pending
// throw, closes the with and try blocks the position has left, and charges the frame's instruction
// budget; then it decodes the record and hands it to the action switch. Throws travel as a state
// of the interpreter, not as C++ exceptions, so an action that throws finishes its own case and
// the loop picks the throw up on its next pass. The order of those checks matters, since closing a
// finally block can raise a throw again.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A count popped from the stack, kept within what the stack holds.
size_t popCount(Interpreter& in, Interpreter::Context& ctx) {
    // The count itself comes off first, so the limit below is the number of values left under it.
    // With 3 values left, a count of 10 gives 3 and a count of 2.7 gives 2.
    double n = in.toNumber(ctx.pop());
    // Written as a negation so that NaN also gives 0; NaN must not reach the cast to size_t.
    if (!(n > 0))
        return 0;
    return static_cast<size_t>(std::min<double>(n, static_cast<double>(ctx.stack.size())));
}

// Pops the count and then that many values. The first argument lies nearest the top, so args[0] is
// the first value popped and the list needs no reversing.
std::vector<Value> popArgs(Interpreter& in, Interpreter::Context& ctx) {
    size_t n = popCount(in, ctx);
    std::vector<Value> args;
    args.reserve(n);
    for (size_t i = 0; i < n; ++i)
        args.push_back(ctx.pop());
    return args;
}

// Wraps a number into 32 bits the way ActionScript does: the fraction is dropped and the rest
// taken modulo 2^32. So -1 becomes 4294967295 and 4294967301 becomes 5, while NaN and the
// infinities become 0.
uint32_t toUint32(double d) {
    if (!std::isfinite(d))
        return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    // fmod keeps the sign of its first operand, and casting a negative double to an unsigned type
    // is undefined.
    if (m < 0)
        m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

} // namespace

// Gives the value of a Return action, or undefined when the block ends without one or is stopped.
// A throw that no try block here takes stays pending in m_unwind, so the caller can go on
// unwinding.
Value Interpreter::execute(Context& ctx) {
    size_t pc = 0;
    while (!ctx.done) {
        // An abort is tested before the try blocks are consulted, so a script cannot catch it and
        // run on past a cap.
        if (m_unwind == Unwind::Abort)
            return {};
        if (m_unwind == Unwind::Throw && !catchThrow(ctx, pc))
            return {};
        settleBlocks(ctx, pc);
        // Closing a finally block may have thrown its kept value again. Going back to the top lets
        // an enclosing try block take it before another record runs.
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
        // Action codes from 0x80 up carry a 16-bit payload length; lower ones are a single byte. A
        // record at 20 with code 0x96 and length 5 has its payload at 23 and the next record at
        // 28.
        size_t length = op >= 0x80 ? r.u16() : 0;
        auto payload = r.take(length);
        if (r.failed())
            break; // the record runs past the block
        size_t next = r.position();
        // The position defaults to the following record. Jumps, function definitions and skipped
        // with blocks overwrite it during the step.
        size_t newPc = next;
        step(ctx, op, payload, newPc, next);
        pc = newPc;
        // Checked after the step because a single Push record can add many values. The abort takes
        // effect at the top of the next pass.
        if (ctx.stack.size() > kMaxStack)
            abort("a script's stack grew too large and the script was stopped");
    }
    return ctx.returned;
}

// Brings the open with and try blocks in line with the position about to run. It may move pc
// forward, past a catch body, and may leave a throw pending, so the caller has to look at both
// afterwards.
void Interpreter::settleBlocks(Context& ctx, size_t& pc) {
    // A with block covers its start up to but not including its end, so a jump out in either
    // direction drops its object from the scope.
    while (!ctx.withs.empty() && (pc < ctx.withs.back().start || pc >= ctx.withs.back().end))
        ctx.withs.pop_back();
    while (!ctx.tries.empty()) {
        Context::Try& t = ctx.tries.back();
        // The end itself still counts as inside, unlike for a with block: a try block that arrives
        // there has its finally phase finished below, which may have to throw again.
        if (pc < t.start || pc > t.end) {
            ctx.tries.pop_back(); // jumped out: FIXME: finally blocks do not run on such jumps
            continue;
        }
        if (t.phase == Context::Try::Phase::Try && pc >= t.catchStart) {
            t.phase = Context::Try::Phase::Finally; // the try body ended: skip the catch
            pc = t.finallyStart;
        }
        // The catch body ran to its end. When there is no finally part, finallyStart equals end
        // and the next test closes the block at once.
        if (t.phase == Context::Try::Phase::Catch && pc >= t.finallyStart)
            t.phase = Context::Try::Phase::Finally;
        if (t.phase == Context::Try::Phase::Finally && pc >= t.end) {
            bool rethrow = t.rethrow;
            // Copied out because pop_back destroys the block that t refers to.
            Value pending = t.pending;
            ctx.tries.pop_back();
            if (rethrow) {
                throwValue(pending);
                // Returns without settling the outer blocks. If this block ends exactly where an
                // outer try body ends, going on would mark the outer body as finished and its
                // catch would miss the value.
                return;
            }
            continue;
        }
        break;
    }
}

// Finds the innermost try block that can take the pending throw and moves pc to its catch or
// finally part. A block whose catch is already running can only offer its finally, and one in its
// finally phase is dropped, so a throw from inside a handler moves outward. False means that no
// block here took it.
bool Interpreter::catchThrow(Context& ctx, size_t& pc) {
    while (!ctx.tries.empty()) {
        Context::Try& t = ctx.tries.back();
        if (t.phase == Context::Try::Phase::Try && t.hasCatch) {
            Value v = m_thrown;
            // Cleared before the value is stored, because storing it and running the catch body
            // are ordinary work again, not unwinding.
            m_unwind = Unwind::None;
            t.phase = Context::Try::Phase::Catch;
            pc = t.catchStart;
            if (t.catchInRegister) {
                if (t.catchRegister < ctx.registers.size())
                    ctx.registers[t.catchRegister] = v;
            } else if (ctx.activation) {
                // Inside a function the catch name is a local of that call; in timeline code the
                // value is stored as an ordinary variable instead.
                ctx.activation->put(t.catchName, v);
            } else {
                setVariable(ctx, t.catchName, v);
            }
            return true;
        }
        if (t.phase != Context::Try::Phase::Finally && t.hasFinally) {
            t.phase = Context::Try::Phase::Finally;
            // With no catch to take it, the value is kept in the block and thrown again by
            // settleBlocks once the finally part has run.
            t.rethrow = true;
            t.pending = m_thrown;
            m_unwind = Unwind::None;
            pc = t.finallyStart;
            return true;
        }
        ctx.tries.pop_back();
    }
    return false;
}

// Carries out one decoded record. next is where the following record starts, and pc already holds
// the same value on entry; a case writes pc only to continue elsewhere. Operands come off the
// stack in reverse order of pushing, so binary actions pop the right side first.
void Interpreter::step(Context& ctx, uint8_t op, std::span<const uint8_t> payload, size_t& pc, size_t next) {
    auto push = [&](Value v) { ctx.stack.push_back(std::move(v)); };
    // SWF 4 movies see comparisons as 1 and 0.
    auto pushBool = [&](bool b) { ctx.version < 5 ? push(b ? 1.0 : 0.0) : push(b); };
    auto num = [&](const Value& v) { return toNumber(v); };
    // Offsets count from the end of the jump record: with next at 40, an offset of -15 goes to 25.
    // A target outside the block becomes the block's end, which stops the script. The sum is
    // signed 64-bit so that a negative target does not wrap round.
    auto jump = [&](int16_t offset) {
        auto target = static_cast<int64_t>(next) + offset;
        pc = target < 0 || static_cast<size_t>(target) > ctx.code.size() ? ctx.code.size()
                                                                         : static_cast<size_t>(target);
    };
    // Reads only this record's payload, so a short record makes the reader fail and cannot pull in
    // bytes of the next one.
    Reader r(payload);

    switch (op) {
    // ---- timeline actions ----
    case 0x04:   // NextFrame
    case 0x05: { // PrevFrame
        ClipRef ref;
        if (resolve(ctx.target, ref)) {
            int frame = *ref.frame + (op == 0x04 ? 1 : -1);
            gotoClipFrame(ctx.target, frame);
            setPlaying(ctx.target, false);
        }
        break;
    }
    case 0x06: // Play
        setPlaying(ctx.target, true);
        break;
    case 0x07: // Stop
        setPlaying(ctx.target, false);
        break;
    case 0x08: // ToggleQuality
    case 0x09: // StopSounds
        break;
    case 0x81: { // GotoFrame: the 0-based frame
        uint16_t frame = r.u16();
        // gotoClipFrame counts frames from 1, so a recorded 4 asks for frame 5.
        if (!r.failed())
            gotoClipFrame(ctx.target, frame + 1);
        break;
    }
    case 0x83: { // GetURL: recorded, never opened
        std::string url = r.cString();
        std::string window = r.cString();
        recordUrl(url, window);
        break;
    }
    case 0x8A: // WaitForFrame: every frame of a loaded movie is there
        break;
    case 0x8D: // WaitForFrame2
        // The operand is popped though it has no use here; left behind, it would be taken as an
        // operand by a later action.
        ctx.pop();
        break;
    case 0x8B: { // SetTarget
        std::string path = r.cString();
        setTarget(ctx, path.empty() ? Value() : Value(path));
        break;
    }
    case 0x20: // SetTarget2
        setTarget(ctx, ctx.pop());
        break;
    case 0x8C: { // GoToLabel
        std::string label = r.cString();
        int frame = frameFromLabel(ctx.target, label);
        // A label that gives no positive frame number leaves the timeline where it is.
        if (frame > 0)
            gotoClipFrame(ctx.target, frame);
        break;
    }
    case 0x9F: { // GotoFrame2
        uint8_t flags = r.u8();
        // The bias is in the record only when its flag is set; reading it regardless would run
        // past the payload.
        uint16_t bias = (flags & 0x02) ? r.u16() : 0;
        Value frame = ctx.pop();
        Object* clip = ctx.target;
        if (frame.isString()) {
            // "path:frame" names another timeline.
            const std::string& text = frame.asString();
            // Splits at the last colon, so "_root.nav:12" becomes the clip _root.nav and the frame
            // text "12". Text without a colon stays whole and applies to the current target.
            auto colon = text.rfind(':');
            if (colon != std::string::npos) {
                clip = resolveTargetPath(ctx.target, text.substr(0, colon));
                frame = Value(text.substr(colon + 1));
            }
        } else if (!frame.isNumber()) {
            frame = Value(num(frame));
        }
        if (frame.isNumber())
            frame = Value(frame.asNumber() + bias);
        if (clip)
            gotoClip(clip, frame, flags & 0x01);
        break;
    }
    case 0x9E: { // Call: runs another frame's actions on this timeline, now
        Value frame = ctx.pop();
        callFrame(ctx, frame);
        break;
    }
    case 0x9A: { // GetURL2
        r.u8();
        // The window was pushed after the address, so it comes off first.
        Value window = ctx.pop();
        Value url = ctx.pop();
        recordUrl(toString(url), toString(window));
        break;
    }

    // ---- stack ----
    case 0x96: { // Push
        // One record can hold several values, each a type byte followed by its data, and they are
        // pushed in the order they are stored.
        while (!r.atEnd()) {
            uint8_t type = r.u8();
            Value v;
            switch (type) {
            case 0:
                v = r.cString();
                break;
            case 1:
                v = static_cast<double>(r.f32());
                break;
            case 2:
                v = Value::null();
                break;
            case 3:
                break;
            case 4: {
                uint8_t reg = r.u8();
                // A register that does not exist pushes undefined, which keeps the number of
                // values on the stack as the script expects. A constant index past the pool does
                // the same.
                if (reg < ctx.registers.size())
                    v = ctx.registers[reg];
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
                size_t index = type == 8 ? r.u8() : r.u16();
                if (ctx.pool && index < ctx.pool->size())
                    v = (*ctx.pool)[index];
                break;
            }
            default:
                // The size of an unknown type is not known either, so the rest of the record
                // cannot be read.
                r.fail();
                break;
            }
            // This leaves the loop over the record; the values pushed before it stay on the stack.
            if (r.failed())
                break; // a value cut short is not pushed
            push(std::move(v));
        }
        break;
    }
    case 0x17: // Pop
        ctx.pop();
        break;
    case 0x4C: { // PushDuplicate
        Value v = ctx.stack.empty() ? Value() : ctx.stack.back();
        push(std::move(v));
        break;
    }
    case 0x4D: { // StackSwap
        Value a = ctx.pop();
        Value b = ctx.pop();
        push(std::move(a));
        push(std::move(b));
        break;
    }
    case 0x87: { // StoreRegister
        uint8_t reg = r.u8();
        // The value is copied from the top and not popped, so an assignment can still be used as
        // an expression.
        if (!r.failed() && reg < ctx.registers.size())
            ctx.registers[reg] = ctx.stack.empty() ? Value() : ctx.stack.back();
        break;
    }
    case 0x88: { // ConstantPool
        uint16_t count = r.u16();
        // Builds a new pool and leaves the old one unchanged: functions defined earlier hold the
        // old pool and their constant indexes refer to it.
        auto pool = std::make_shared<ConstantPool>();
        for (uint16_t i = 0; i < count && !r.failed(); ++i) {
            std::string s = r.cString();
            if (!r.failed())
                pool->push_back(std::move(s));
        }
        ctx.pool = std::move(pool);
        break;
    }

    // ---- arithmetic (SWF 4 forms convert both sides to numbers) ----
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D: { // Add, Subtract, Multiply, Divide
        // For 10 and then 4 on the stack, b is 4 and a is 10, so Subtract pushes 6. Dividing by
        // zero pushes an error text in SWF 4 movies and an infinity or NaN from version 5 on.
        double b = num(ctx.pop());
        double a = num(ctx.pop());
        if (op == 0x0A)
            push(a + b);
        else if (op == 0x0B)
            push(a - b);
        else if (op == 0x0C)
            push(a * b);
        else if (b == 0 && ctx.version < 5)
            push("#ERROR#");
        else
            push(a / b);
        break;
    }
    case 0x0E: { // Equals
        double b = num(ctx.pop());
        double a = num(ctx.pop());
        pushBool(a == b);
        break;
    }
    case 0x0F: { // Less
        double b = num(ctx.pop());
        double a = num(ctx.pop());
        pushBool(a < b);
        break;
    }
    case 0x10: { // And
        // Both operands are popped before they are combined. Popping inside the && would skip the
        // second pop whenever the first value is false.
        bool b = toBoolean(ctx.pop());
        bool a = toBoolean(ctx.pop());
        pushBool(a && b);
        break;
    }
    case 0x11: { // Or
        bool b = toBoolean(ctx.pop());
        bool a = toBoolean(ctx.pop());
        pushBool(a || b);
        break;
    }
    case 0x12: // Not
        pushBool(!toBoolean(ctx.pop()));
        break;
    case 0x18: // ToInteger
        push(toInteger(ctx.pop()));
        break;
    case 0x47: { // Add2
        Value b = toPrimitive(ctx.pop());
        Value a = toPrimitive(ctx.pop());
        // Decided after objects have been turned into primitives, so an object whose primitive is
        // text joins too. "3" and 4 give "34", while 3 and 4 give 7.
        if (a.isString() || b.isString()) {
            std::string s = toString(a);
            std::string t = toString(b);
            if (checkLength(s.size() + t.size()))
                push(s + t);
        } else {
            push(num(a) + num(b));
        }
        break;
    }
    case 0x48: { // Less2
        Value b = ctx.pop();
        Value a = ctx.pop();
        push(lessThan(a, b));
        break;
    }
    case 0x67: { // Greater
        Value b = ctx.pop();
        Value a = ctx.pop();
        // a > b is worked out as b < a, so a comparison with NaN comes out undefined just as it
        // does for Less2.
        push(lessThan(b, a));
        break;
    }
    case 0x3F: { // Modulo
        double b = num(ctx.pop());
        double a = num(ctx.pop());
        // The result takes the sign of the left operand: -7 modulo 3 is -1. A zero divisor gives
        // NaN.
        push(std::fmod(a, b));
        break;
    }
    case 0x50: // Increment
        push(num(ctx.pop()) + 1);
        break;
    case 0x51: // Decrement
        push(num(ctx.pop()) - 1);
        break;
    case 0x60:
    case 0x61:
    case 0x62: { // BitAnd, BitOr, BitXor
        int32_t b = toInt32(ctx.pop());
        int32_t a = toInt32(ctx.pop());
        push(static_cast<double>(op == 0x60 ? (a & b) : op == 0x61 ? (a | b) : (a ^ b)));
        break;
    }
    case 0x63:
    case 0x64:
    case 0x65: { // BitLShift, BitRShift, BitURShift
        // Only the low five bits count, so a shift by 33 shifts by 1; C++ leaves shifts of 32 or
        // more undefined.
        uint32_t count = static_cast<uint32_t>(toInt32(ctx.pop())) & 31;
        Value v = ctx.pop();
        // The left shift works on unsigned bits and turns signed at the end, so 1 shifted by 31
        // gives -2147483648. The unsigned right shift reads the value through toUint32: -1 shifted
        // by 28 gives 15.
        if (op == 0x63)
            push(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(toInt32(v)) << count)));
        else if (op == 0x64)
            push(static_cast<double>(toInt32(v) >> count));
        else
            push(static_cast<double>(toUint32(num(v)) >> count));
        break;
    }

    // ---- comparison and types ----
    case 0x49: { // Equals2
        Value b = ctx.pop();
        Value a = ctx.pop();
        push(looseEquals(a, b));
        break;
    }
    case 0x66: { // StrictEquals
        Value b = ctx.pop();
        Value a = ctx.pop();
        push(strictEquals(a, b));
        break;
    }
    case 0x44: // TypeOf
        push(typeOf(ctx.pop()));
        break;
    case 0x4A: // ToNumber
        push(num(ctx.pop()));
        break;
    case 0x4B: // ToString
        push(toString(ctx.pop()));
        break;
    case 0x54: { // InstanceOf
        Value ctor = ctx.pop();
        Value obj = ctx.pop();
        push(instanceOf(obj.objectOrNull(), ctor.objectOrNull()));
        break;
    }
    case 0x2B: { // CastOp
        // The object is on top here and the constructor below it, the reverse of InstanceOf. A
        // failed cast gives null, not false.
        Value obj = ctx.pop();
        Value ctor = ctx.pop();
        push(instanceOf(obj.objectOrNull(), ctor.objectOrNull()) ? obj : Value::null());
        break;
    }
    case 0x2C: { // ImplementsOp
        Object* ctor = ctx.pop().objectOrNull();
        size_t n = popCount(*this, ctx);
        // Replaces the list the prototype had. Entries that are not objects are popped but left
        // out.
        std::vector<Object*> interfaces;
        for (size_t i = 0; i < n; ++i)
            if (Object* o = ctx.pop().objectOrNull())
                interfaces.push_back(o);
        if (ctor)
            if (Object* proto = get(ctor, "prototype").objectOrNull())
                proto->interfaces = std::move(interfaces);
        break;
    }
    case 0x69: { // Extends
        Object* superClass = ctx.pop().objectOrNull();
        Object* subClass = ctx.pop().objectOrNull();
        if (!superClass || !subClass)
            break;
        // The subclass gets a fresh prototype that inherits from the superclass's, so methods
        // added to it later do not show up on the superclass.
        Object* proto = make(ObjectKind::Plain, get(superClass, "prototype").objectOrNull());
        // CallMethod reads this member to find the constructor that a super(...) call runs.
        proto->define("__constructor__", superClass, PropFlag::DontEnum);
        subClass->define("prototype", proto, PropFlag::DontEnum);
        break;
    }

    // ---- strings ----
    case 0x13: { // StringEquals
        std::string b = toString(ctx.pop());
        std::string a = toString(ctx.pop());
        pushBool(a == b);
        break;
    }
    case 0x29:   // StringLess
    case 0x68: { // StringGreater
        // Compared byte by byte, not as numbers or by alphabet: "10" is less than "9", and "Z" is
        // less than "a".
        std::string b = toString(ctx.pop());
        std::string a = toString(ctx.pop());
        pushBool(op == 0x29 ? a < b : a > b);
        break;
    }
    case 0x14: // StringLength
        // Counts bytes, where the MB form counts characters: an "é" held as UTF-8 counts 2 here
        // and 1 there.
        push(static_cast<double>(toString(ctx.pop()).size()));
        break;
    case 0x31: // MBStringLength
        push(static_cast<double>(utf8Length(toString(ctx.pop()))));
        break;
    case 0x21: { // StringAdd
        std::string b = toString(ctx.pop());
        std::string a = toString(ctx.pop());
        if (checkLength(a.size() + b.size()))
            push(a + b);
        break;
    }
    case 0x15:   // StringExtract
    case 0x35: { // MBStringExtract
        double count = toInteger(ctx.pop());
        double index = toInteger(ctx.pop());
        std::string s = toString(ctx.pop());
        auto chars = op == 0x35 ? decodeUtf8(s) : std::vector<uint32_t>(s.begin(), s.end());
        double size = static_cast<double>(chars.size());
        // Positions count from 1, and a position below that starts at the first character. For
        // "flash", index 2 and count 3 give from 1 and n 3, which is "las". A negative count takes
        // everything to the end, and a count that is too large is cut to what is left.
        double from = std::clamp(index - 1, 0.0, size);
        double n = count < 0 ? size - from : std::clamp(count, 0.0, size - from);
        if (op == 0x35) {
            push(encodeUtf8(chars, static_cast<size_t>(from), static_cast<size_t>(n)));
        } else {
            push(s.substr(static_cast<size_t>(from), static_cast<size_t>(n)));
        }
        break;
    }
    case 0x32: { // CharToAscii
        std::string s = toString(ctx.pop());
        // Goes through uint8_t because char may be signed, and bytes above 127 would then come out
        // negative.
        push(s.empty() ? 0.0 : static_cast<double>(static_cast<uint8_t>(s[0])));
        break;
    }
    case 0x36: { // MBCharToAscii
        auto chars = decodeUtf8(toString(ctx.pop()));
        push(chars.empty() ? 0.0 : static_cast<double>(chars[0]));
        break;
    }
    case 0x33:   // AsciiToChar
    case 0x37: { // MBAsciiToChar
        uint32_t code = toUint32(num(ctx.pop()));
        std::string s;
        // Before version 6 the code becomes one byte, so 321 wraps to 65 and gives "A". Later
        // versions, and the MB form in any version, write the low 16 bits as UTF-8.
        if (op == 0x33 && ctx.version < 6)
            s += static_cast<char>(code & 0xff);
        else
            appendUtf8(s, code & 0xffff);
        push(s);
        break;
    }

    // ---- control flow ----
    case 0x99: { // Jump
        int16_t offset = r.s16();
        if (!r.failed())
            jump(offset);
        break;
    }
    case 0x9D: { // If
        int16_t offset = r.s16();
        // The condition is popped before the reader is tested, so it leaves the stack even when
        // the record is too short to hold an offset.
        if (toBoolean(ctx.pop()) && !r.failed())
            jump(offset);
        break;
    }
    case 0x3E: // Return
        ctx.returned = ctx.pop();
        ctx.done = true;
        break;
    case 0x2A: // Throw
        throwValue(ctx.pop());
        break;
    case 0x8F: { // Try
        uint8_t flags = r.u8();
        uint16_t trySize = r.u16();
        uint16_t catchSize = r.u16();
        uint16_t finallySize = r.u16();
        Context::Try t;
        t.catchInRegister = flags & 0x04;
        t.hasFinally = flags & 0x02;
        t.hasCatch = flags & 0x01;
        // The record holds either a register number or a name, never both, so the flag has to be
        // known before this point.
        if (t.catchInRegister)
            t.catchRegister = r.u8();
        else
            t.catchName = r.cString();
        if (r.failed() || ctx.tries.size() >= static_cast<size_t>(kMaxScopeDepth))
            break;
        // The three parts lie one after another behind the record. With next at 100 and sizes 30,
        // 20 and 10, the catch starts at 130, the finally at 150, and the block ends at 160. Each
        // bound is cut to the end of the code.
        t.start = next;
        t.catchStart = std::min(ctx.code.size(), next + trySize);
        t.finallyStart = std::min(ctx.code.size(), t.catchStart + catchSize);
        t.end = std::min(ctx.code.size(), t.finallyStart + finallySize);
        t.catchRegister = t.catchInRegister ? t.catchRegister : 0;
        ctx.tries.push_back(std::move(t));
        break;
    }
    case 0x94: { // With
        uint16_t size = r.u16();
        Object* o = toObject(ctx.pop());
        if (r.failed())
            break;
        if (ctx.withs.size() >= static_cast<size_t>(kMaxScopeDepth)) {
            // Running the block without its object would make its names read and write variables
            // of the outer scope.
            pc = std::min(ctx.code.size(), next + size); // too deep: skip the block
            break;
        }
        // For undefined or null there is no object to add, and the block's actions run in the
        // scope around it.
        if (o)
            ctx.withs.push_back({next, std::min(ctx.code.size(), next + size), o});
        break;
    }

    // ---- variables ----
    case 0x1C: { // GetVariable
        std::string name = toString(ctx.pop());
        push(getVariable(ctx, name));
        break;
    }
    case 0x1D: { // SetVariable
        Value v = ctx.pop();
        std::string name = toString(ctx.pop());
        setVariable(ctx, name, std::move(v));
        break;
    }
    case 0x3C: { // DefineLocal
        Value v = ctx.pop();
        std::string name = toString(ctx.pop());
        // In a function this makes a local of the call. On a timeline there is no activation, and
        // the name is set like any other variable.
        if (ctx.activation)
            ctx.activation->put(name, std::move(v));
        else
            setVariable(ctx, name, std::move(v));
        break;
    }
    case 0x41: { // DefineLocal2
        std::string name = toString(ctx.pop());
        Object* scope = ctx.activation ? ctx.activation : ctx.target;
        // A bare declaration must not wipe a value the name already has in this scope.
        if (scope && !scope->findOwn(name))
            scope->put(name, Value());
        break;
    }
    case 0x3A: { // Delete
        std::string name = toString(ctx.pop());
        Object* o = ctx.pop().objectOrNull();
        // Something that is not an object has nothing to delete and gives false; the result is
        // pushed either way, as the script expects one.
        push(o ? o->remove(name) : false);
        break;
    }
    case 0x3B: { // Delete2
        std::string name = toString(ctx.pop());
        Object* scope = scopeLookup(ctx, name);
        push(scope ? scope->remove(name) : false);
        break;
    }
    case 0x46:   // Enumerate
    case 0x55: { // Enumerate2
        Value v = ctx.pop();
        Object* o = op == 0x46 ? getVariable(ctx, toString(v)).objectOrNull() : v.objectOrNull();
        // The null lies under the names and marks their end for the script's loop. Without an
        // object it is the only value pushed, so the loop ends at once.
        push(Value::null());
        // The loop pops names off the stack: push them last-first.
        if (o) {
            auto names = enumerate(o);
            for (auto it = names.rbegin(); it != names.rend(); ++it)
                push(std::move(*it));
        }
        break;
    }
    case 0x22: { // GetProperty
        int index = static_cast<int>(toInteger(ctx.pop()));
        Object* clip = targetFor(ctx, ctx.pop());
        push(clip ? clipProperty(clip, index) : Value());
        break;
    }
    case 0x23: { // SetProperty
        Value v = ctx.pop();
        int index = static_cast<int>(toInteger(ctx.pop()));
        Object* clip = targetFor(ctx, ctx.pop());
        if (clip)
            setClipProperty(clip, index, v);
        break;
    }
    case 0x45: { // TargetPath
        Object* o = ctx.pop().objectOrNull();
        push(o && o->isClip() ? Value(targetPath(o)) : Value());
        break;
    }

    // ---- objects and calls ----
    case 0x4E: { // GetMember
        std::string name = toString(ctx.pop());
        Value base = ctx.pop();
        push(getOf(base, name));
        break;
    }
    case 0x4F: { // SetMember
        Value v = ctx.pop();
        std::string name = toString(ctx.pop());
        Object* o = ctx.pop().objectOrNull();
        // Setting a member on something that is not an object does nothing; the three operands are
        // gone from the stack by then.
        if (o)
            set(o, name, std::move(v));
        break;
    }
    case 0x42: { // InitArray
        push(makeArray(popArgs(*this, ctx)));
        break;
    }
    case 0x43: { // InitObject
        size_t n = popCount(*this, ctx);
        Object* o = makeObject();
        for (size_t i = 0; i < n; ++i) {
            Value v = ctx.pop();
            // Each property is a name with its value above it. If a name occurs twice, the pair
            // popped last, which was pushed first, is the one that stays.
            std::string name = toString(ctx.pop());
            set(o, name, std::move(v));
        }
        push(o);
        break;
    }
    case 0x3D: { // CallFunction
        std::string name = toString(ctx.pop());
        std::vector<Value> args = popArgs(*this, ctx);
        // A clip's method called by name alone runs on the timeline that has it.
        Object* scope = name.find_first_of("/:.") == std::string::npos ? scopeLookup(ctx, name) : nullptr;
        // Names holding a slash, colon or dot are paths and are left to getVariable, which can
        // follow them.
        Value fn = scope ? get(scope, name) : getVariable(ctx, name);
        push(call(fn, scope && scope->isClip() ? scope : nullptr, std::move(args)));
        break;
    }
    case 0x52: { // CallMethod
        Value nameValue = ctx.pop();
        Value base = ctx.pop();
        // The arguments are popped before the object is checked, so a call on undefined or null
        // still clears them and then gives undefined.
        std::vector<Value> args = popArgs(*this, ctx);
        std::string name = nameValue.isUndefined() ? std::string() : toString(nameValue);
        Object* o = base.isObject() ? base.asObject() : toObject(base);
        if (!o) {
            push(Value());
            break;
        }
        if (o->kind() == ObjectKind::Super) {
            Object* home = o->superHome;
            if (name.empty()) {
                Value ctor = home ? get(home, "__constructor__") : Value();
                // The home passed on is one step further up the chain, so nested super calls
                // climb. If C extends B and B extends A, a call from C's prototype runs B with B's
                // prototype as home, and super(...) in B then finds A.
                push(call(ctor, o->superThis, std::move(args), home ? home->proto() : nullptr));
            } else {
                Object* from = home ? home->proto() : nullptr;
                Object* holder = nullptr;
                // The object that really holds the method becomes its home. A super call inside it
                // then continues above that holder and does not find the same method again.
                if (from)
                    findSlot(from, name, &holder);
                push(call(from ? get(from, name) : Value(), o->superThis, std::move(args), holder));
            }
            break;
        }
        if (name.empty()) {
            // Without a method name the value itself is the function, called with no this object.
            push(call(o, nullptr, std::move(args)));
            break;
        }
        Object* holder = nullptr;
        findSlot(o, name, &holder);
        push(call(get(o, name), o, std::move(args), holder));
        break;
    }
    case 0x40: { // NewObject
        std::string name = toString(ctx.pop());
        std::vector<Value> args = popArgs(*this, ctx);
        push(construct(getVariable(ctx, name), std::move(args)));
        break;
    }
    case 0x53: { // NewMethod
        Value nameValue = ctx.pop();
        Value base = ctx.pop();
        std::vector<Value> args = popArgs(*this, ctx);
        std::string name = nameValue.isUndefined() ? std::string() : toString(nameValue);
        // With an empty or undefined name the popped value itself is the constructor.
        Value ctor = name.empty() ? base : getOf(base, name);
        push(construct(ctor, std::move(args)));
        break;
    }
    case 0x9B:   // DefineFunction
    case 0x8E: { // DefineFunction2
        auto fn = std::make_shared<ScriptFunction>();
        fn->name = r.cString();
        uint16_t params = r.u16();
        if (op == 0x8E) {
            fn->isFunction2 = true;
            fn->registerCount = r.u8();
            uint8_t lo = r.u8();
            uint8_t hi = r.u8();
            // The flags are stored low byte first: 0x2A and then 0x01 give 0x012A.
            fn->flags = static_cast<uint16_t>(lo | (hi << 8));
        }
        for (uint16_t i = 0; i < params && !r.failed(); ++i) {
            // Only DefineFunction2 stores a register for each parameter. The older form records 0,
            // so both lists keep the same length.
            uint8_t reg = op == 0x8E ? r.u8() : 0;
            std::string name = r.cString();
            fn->paramRegisters.push_back(reg);
            fn->params.push_back(std::move(name));
        }
        uint16_t size = r.u16();
        if (r.failed())
            break;
        size_t end = std::min(ctx.code.size(), next + size);
        fn->body = ctx.code.subspan(next, end - next);
        // The body follows the record in the same code. Defining the function steps over it; it
        // runs when the function is called.
        pc = end;
        fn->version = ctx.version;
        // Pool, version, scopes and target are taken as they are at the definition, so a later
        // ConstantPool record or a call from another timeline does not change what the body refers
        // to.
        fn->pool = ctx.pool;
        fn->scopes = ctx.scopes;
        // The objects of open with blocks are added outermost first, which leaves the innermost at
        // the end of the list.
        for (const auto& w : ctx.withs)
            fn->scopes.push_back(w.object);
        fn->target = ctx.target;
        // Copied before fn is moved away on the next line, as the name decides where the function
        // goes: unnamed ones are pushed as a value, named ones are stored and push nothing.
        std::string name = fn->name;
        Object* f = makeScriptFunction(std::move(fn));
        if (name.empty())
            push(f);
        else if (ctx.activation)
            ctx.activation->put(name, f);
        else
            set(ctx.target, name, f);
        break;
    }

    // ---- clips ----
    case 0x24: { // CloneSprite
        double depth = toInteger(ctx.pop());
        std::string name = toString(ctx.pop());
        Object* source = targetFor(ctx, ctx.pop());
        // Depths in this action are 16384 higher than those duplicateClip takes, so 16389 becomes
        // 5. Clamping first keeps both the cast and the subtraction within the range of int.
        if (source)
            duplicateClip(source, name, static_cast<int>(std::clamp(depth, -1e9, 1e9)) - 16384);
        break;
    }
    case 0x25: { // RemoveSprite
        Object* clip = targetFor(ctx, ctx.pop());
        if (clip)
            removeClip(clip);
        break;
    }
    case 0x27: { // StartDrag: FIXME: no pointer, so nothing follows it
        ctx.pop();
        ctx.pop();
        if (toBoolean(ctx.pop()))
            for (int i = 0; i < 4; ++i)
                ctx.pop();
        break;
    }
    case 0x28: // EndDrag
        break;
    case 0x26: { // Trace
        Value v = ctx.pop();
        // Undefined is spelled out here, so the traced line does not depend on what toString makes
        // of it.
        trace(v.isUndefined() ? std::string("undefined") : toString(v));
        break;
    }
    case 0x34: // GetTime
        push(std::floor(m_clock));
        break;
    case 0x30: { // RandomNumber
        double max = toInteger(ctx.pop());
        // random() stays below 1, so a limit of 6 gives whole numbers from 0 to 5. A limit of zero
        // or less gives 0.
        push(max > 0 ? std::floor(random() * max) : 0.0);
        break;
    }
    default:
        // Unknown actions are skipped by their length, as players do.
        break;
    }
    (void)kNaN;
}

} // namespace swf::avm1
