#pragma once

#include <swf/Reader.h>
#include <swf/avm1/ActionCode.h>

#include <array>
#include <cstddef>
#include <vector>

#include "../Context.h"
#include "../Interpreter.h"

namespace swf::avm1 {

// One action record as its handler sees it.
struct Step {
    ActionCode op;
    Reader args; // the record's payload, bounds-checked
    size_t next; // where the following record starts
    size_t pc;   // where execution goes on; jumps change it
    // Moves pc by a branch offset counted from the next record; a target
    // outside the block ends the block.
    void jump(const Interpreter::Context& ctx, int16_t offset);
};

using OpHandler = void (*)(Interpreter&, Interpreter::Context&, Step&);
using OpTable = std::array<OpHandler, 256>;

inline void setOp(OpTable& table, ActionCode code, OpHandler handler) {
    table[static_cast<uint8_t>(code)] = handler;
}

// Each family of actions registers its handlers; actions no family knows are
// skipped by their length.
void addStackOps(OpTable& table);
void addArithmeticOps(OpTable& table);
void addStringOps(OpTable& table);
void addControlOps(OpTable& table);
void addVariableOps(OpTable& table);
void addObjectOps(OpTable& table);
void addTimelineOps(OpTable& table);

// Shared by the handlers.
// A count popped from the stack, kept within what the stack holds.
size_t popCount(Interpreter& in, Interpreter::Context& ctx);
// A count, then that many values, first argument on top.
std::vector<Value> popArgs(Interpreter& in, Interpreter::Context& ctx);
// SWF 4 movies see comparisons as 1 and 0.
void pushBool(Interpreter::Context& ctx, bool b);
uint32_t toUint32(double d);

} // namespace swf::avm1
