#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <swf/avm1/Value.h>

#include "Interpreter.h"
#include "ScriptFunction.h"

namespace swf::avm1 {

// One running action block: a frame script or a function body.
struct Interpreter::Context {
    struct With {
        size_t start;
        size_t end;
        Object* object;
    };
    struct Try {
        enum class Phase { Try, Catch, Finally };
        size_t start;
        size_t catchStart; // = end of the try body
        size_t finallyStart;
        size_t end;
        bool hasCatch;
        bool hasFinally;
        bool catchInRegister;
        uint8_t catchRegister;
        std::string catchName;
        Phase phase = Phase::Try;
        // Why the finally block runs, so that leaving it goes on that way.
        bool rethrow = false;   // a throw nothing caught: thrown again
        Value pending;          // what was thrown
        bool returning = false; // a return: the block ends with ctx.returned
        bool resuming = false;  // a jump out of the statement: it lands at resumeAt
        size_t resumeAt = 0;
        // A throw drops what the statement pushed (what it popped stays gone).
        size_t stackDepth = 0;
    };

    std::span<const uint8_t> code;
    int version = 0;
    std::shared_ptr<const ConstantPool> pool;
    std::vector<Object*> scopes; // outermost first; _global lies below them all
    Object* target = nullptr;    // the timeline SetTarget points at
    Object* baseTarget = nullptr;
    // SetTarget named no clip: the actions go to the root, but the target's
    // own properties ("" paths) read as nothing.
    bool targetLost = false;
    Object* self = nullptr; // this
    Object* home = nullptr; // where the running method was found
    Object* callee = nullptr;
    Object* activation = nullptr; // a function's locals; null in frame scripts
    bool isFunction = false;
    bool haltsWithBase = false; // the base clip was on stage: the script stops at a call once it leaves
    bool callSkipped = false;   // the last call action had nothing to call a method on
    std::vector<Value> registers;
    // A function's registers past its own count are the frame script's.
    std::vector<Value>* outerRegisters = nullptr;
    std::vector<Value> stack;
    std::vector<With> withs;
    std::vector<Try> tries;
    Value returned;
    bool done = false;

    Value* registerAt(uint8_t r) {
        if (r < registers.size())
            return &registers[r];
        if (outerRegisters && r < outerRegisters->size())
            return &(*outerRegisters)[r];
        return nullptr;
    }

    Value pop() {
        if (stack.empty())
            return {};
        Value v = std::move(stack.back());
        stack.pop_back();
        return v;
    }
};

} // namespace swf::avm1
