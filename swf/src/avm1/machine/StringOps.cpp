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

void stringLength(Interpreter& in, Ctx& ctx, Step& s) {
    std::string text = in.toString(ctx.pop());
    // The two forms differ only beyond ASCII: "é" in UTF-8 is 2 bytes but 1 character.
    size_t n = s.op == ActionCode::MBStringLength ? utf8Length(text) : text.size();
    ctx.stack.emplace_back(static_cast<double>(n));
}

void stringAdd(Interpreter& in, Ctx& ctx, Step&) {
    std::string b = in.toString(ctx.pop());
    std::string a = in.toString(ctx.pop());
    // The sum is checked before the joined string is built, so a refused length costs no
    // allocation. Both operands are gone by then and no result is pushed.
    if (in.checkLength(a.size() + b.size()))
        ctx.stack.emplace_back(a + b);
}

// StringExtract, MBStringExtract: 1-based index, count (negative: to the end).
void stringExtract(Interpreter& in, Ctx& ctx, Step& s) {
    bool multibyte = s.op == ActionCode::MBStringExtract;
    double count = in.toInteger(ctx.pop());
    double index = in.toInteger(ctx.pop());
    std::string text = in.toString(ctx.pop());
    // The byte form needs this vector only for its size; the result is cut from text itself.
    auto chars = multibyte ? decodeUtf8(text) : std::vector<uint32_t>(text.begin(), text.end());
    double size = static_cast<double>(chars.size());
    // Clamping happens in double, before the casts to size_t, because casting a negative or
    // oversized double is undefined. For "hello", index 2 and count 3 give from 1 and n 3, "ell";
    // count -1 gives n 4, "ello"; index 9 gives from 5 and n 0, an empty string. An index below 1
    // starts at the first character without shortening the count.
    double from = std::clamp(index - 1, 0.0, size);
    double n = count < 0 ? size - from : std::clamp(count, 0.0, size - from);
    if (multibyte)
        ctx.stack.emplace_back(encodeUtf8(chars, static_cast<size_t>(from), static_cast<size_t>(n)));
    else
        ctx.stack.emplace_back(text.substr(static_cast<size_t>(from), static_cast<size_t>(n)));
}

void charToAscii(Interpreter& in, Ctx& ctx, Step&) {
    std::string text = in.toString(ctx.pop());
    // The cast through uint8_t keeps bytes above 127 positive where char is signed: 0xE9 gives
    // 233, not -23.
    ctx.stack.emplace_back(text.empty() ? 0.0 : static_cast<double>(static_cast<uint8_t>(text[0])));
}

void mbCharToAscii(Interpreter& in, Ctx& ctx, Step&) {
    auto chars = decodeUtf8(in.toString(ctx.pop()));
    ctx.stack.emplace_back(chars.empty() ? 0.0 : static_cast<double>(chars[0]));
}

// AsciiToChar, MBAsciiToChar: before version 6 the byte form makes one byte.
void asciiToChar(Interpreter& in, Ctx& ctx, Step& s) {
    uint32_t code = toUint32(in.toNumber(ctx.pop()));
    std::string text;
    // One byte keeps the low 8 bits, so 321 gives 65, "A". The other branch keeps 16 bits and
    // writes UTF-8, and the multibyte action takes it in every version.
    if (s.op == ActionCode::AsciiToChar && ctx.version < 6)
        text += static_cast<char>(code & 0xff);
    else
        appendUtf8(text, code & 0xffff);
    ctx.stack.emplace_back(std::move(text));
}

} // namespace

// Where two actions share a handler, the handler tells them apart by s.op and treats whatever it
// does not test for as the other one. A further action registered on it needs its own test there.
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
    setOp(t, ActionCode::MBCharToAscii, mbCharToAscii);
    setOp(t, ActionCode::AsciiToChar, asciiToChar);
    setOp(t, ActionCode::MBAsciiToChar, asciiToChar);
}

} // namespace swf::avm1
