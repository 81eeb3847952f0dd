#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace swf::avm1 {

class Object;

// The objects every script shares: _global and the prototypes the engine
// itself makes objects from (an array literal, a boxed string, a clip).
// They stay alive even when a script deletes the globals that name them.
struct Realm {
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* clipProto = nullptr;
    Object* dateProto = nullptr;
    Object* errorProto = nullptr;
    // Every built-in class's prototype by its global name ("TextField").
    std::unordered_map<std::string, Object*> prototypes;
    // The built-in functions ASnative hands out, by category << 16 | index.
    std::unordered_map<uint32_t, Object*> natives;

    // The prototype of a built-in class; null when there is none.
    Object* prototype(const std::string& className) const {
        auto it = prototypes.find(className);
        return it == prototypes.end() ? nullptr : it->second;
    }
    template <typename Visit> void forEachRoot(Visit visit) const {
        for (Object* o : {global, objectProto, functionProto, arrayProto, stringProto, numberProto,
                          booleanProto, clipProto, dateProto, errorProto})
            visit(o);
        for (const auto& [name, proto] : prototypes)
            visit(proto);
        for (const auto& [id, fn] : natives)
            visit(fn);
    }
};

} // namespace swf::avm1
