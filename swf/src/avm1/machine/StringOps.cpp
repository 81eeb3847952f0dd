// The SWF 4 string actions, byte-wise and multibyte (character-wise) forms.
#include <algorithm>

#include "../Text.h"
#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

// The right operand lies on top, so b is popped before a here and in the other two-operand
// handlers.
void stringEquals(Interpreter& in, Ctx& ctx, Step&) {
    std::string b = in.toString(ctx.pop());
    std::string a = in.toString(ctx.pop());
    pushBool(ctx, a == b);
}

// StringLess, StringGreater.
void stringCompare(Interpreter& in, Ctx& ctx, Step& s) {
    std::string b = in.toString(ctx.pop());
    std::string a = in.toString(ctx.pop());
    // std::string orders by unsigned bytes, so upper case sorts before lower case ("Z" < "a") and
    // UTF-8 text sorts by code point.
    pushBool(ctx, s.op == ActionCode::StringLess ? a < b : a > b);
}

// From version 6 both the byte and the multibyte forms count UTF-16 units,
// as the String methods do. Older movies' text came as one byte a
// character, which is one character here.
std::vector<uint32_t> unitsOf(const Ctx& ctx, std::string_view text) {
    return ctx.version >= 6 ? toUtf16Units(text) : decodeUtf8(text);
}

std::string textOf(const Ctx& ctx, const std::vector<uint32_t>& units, size_t from, size_t count) {
    return ctx.version >= 6 ? fromUtf16Units(units, from, count) : encodeUtf8(units, from, count);
}

bool isSurrogate(uint32_t c) {
    return c >= 0xd800 && c <= 0xdfff;
}

void stringLength(Interpreter& in, Ctx& ctx, Step&) {
    std::string text = in.toString(ctx.pop());
    ctx.stack.emplace_back(static_cast<double>(unitsOf(ctx, text).size()));
}

void stringAdd(Interpreter& in, Ctx& ctx, Step&) {
    std::string b = in.toString(ctx.pop());
    std::string a = in.toString(ctx.pop());
    if (in.checkLength(a.size() + b.size())) {
        appendText(a, b);
        ctx.stack.emplace_back(std::move(a));
    }
}

// StringExtract, MBStringExtract: 1-based index, count (negative: to the
// end), both 32-bit numbers.
void stringExtract(Interpreter& in, Ctx& ctx, Step&) {
    double count = in.toInt32(ctx.pop());
    double index = in.toInt32(ctx.pop());
    std::string text = in.toString(ctx.pop());
    auto units = unitsOf(ctx, text);
    double size = static_cast<double>(units.size());
    double from = std::clamp(index - 1, 0.0, size);
    double n = count < 0 ? size - from : std::clamp(count, 0.0, size - from);
    ctx.stack.emplace_back(textOf(ctx, units, static_cast<size_t>(from), static_cast<size_t>(n)));
}

// CharToAscii, MBCharToAscii: the first unit's code; half of a surrogate
// pair reads as the replacement character.
void charToAscii(Interpreter& in, Ctx& ctx, Step&) {
    auto units = unitsOf(ctx, in.toString(ctx.pop()));
    uint32_t c = units.empty() ? 0 : units[0];
    ctx.stack.emplace_back(static_cast<double>(isSurrogate(c) ? 0xfffd : c));
}

// AsciiToChar, MBAsciiToChar: before version 6 the byte form makes one
// byte's character. Code 0 ends the text at once; a lone surrogate is the
// replacement character.
void asciiToChar(Interpreter& in, Ctx& ctx, Step& s) {
    uint32_t code = toUint32(in.toNumber(ctx.pop()));
    code &= s.op == ActionCode::AsciiToChar && ctx.version < 6 ? 0xffu : 0xffffu;
    std::string text;
    if (code != 0)
        appendUtf8(text, isSurrogate(code) ? 0xfffd : code);
    ctx.stack.emplace_back(std::move(text));
}

} // namespace

void addStringOps(OpTable& t) {
    setOp(t, ActionCode::StringEquals, stringEquals);
    setOp(t, ActionCode::StringLess, stringCompare);
    setOp(t, ActionCode::StringGreater, stringCompare);
    setOp(t, ActionCode::StringLength, stringLength);
    setOp(t, ActionCode::MBStringLength, stringLength);
    setOp(t, ActionCode::StringAdd, stringAdd);
    setOp(t, ActionCode::StringExtract, stringExtract);
    setOp(t, ActionCode::MBStringExtract, stringExtract);
    setOp(t, ActionCode::CharToAscii, charToAscii);
    setOp(t, ActionCode::MBCharToAscii, charToAscii);
    setOp(t, ActionCode::AsciiToChar, asciiToChar);
    setOp(t, ActionCode::MBAsciiToChar, asciiToChar);
}

} // namespace swf::avm1
