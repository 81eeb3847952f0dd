// Every built-in method and property accessor, called with any `this` and any
// arguments, answers with a value or undefined and never crashes (the
// sanitizers of the test build see what a crash would hide).
#include <gtest/gtest.h>
#include <swf/Dictionary.h>
#include <swf/DisplayList.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "avm1/Interpreter.h"

namespace {

using swf::avm1::Interpreter;
using swf::avm1::Object;
using swf::avm1::Value;

// The engine's state around an interpreter, as a player holds it for a movie without frames.
struct Harness {
    swf::detail::Timeline root;
    swf::DisplayList list;
    swf::Dictionary dictionary;
    swf::Rgba background{255, 255, 255, 255};
    swf::detail::TimelineRunner runner{dictionary, background};
    int frame = 1;
    bool playing = true;
    Interpreter in;
    std::vector<std::string> warnings;

    explicit Harness(int version)
        : in(swf::avm1::Stage{runner, dictionary, root, list, frame, playing, version, 24}) {
        runner.setActionSink(&in);
        in.setWarningHandler([this](const std::string& w) { warnings.push_back(w); });
    }
};

struct Callable {
    std::string name;
    Object* fn;
};

// Every native function reachable from _global through own members, the
// prototypes of constructors and property accessors.
std::vector<Callable> builtins(Interpreter& in) {
    std::vector<Callable> out;
    std::set<Object*> seen;
    std::vector<std::pair<std::string, Object*>> work{{"_global", in.global()}};
    while (!work.empty()) {
        auto [path, o] = work.back();
        work.pop_back();
        if (!o || !seen.insert(o).second)
            continue;
        for (const auto& slot : o->slots()) {
            std::string name = path + "." + slot.name;
            for (Object* accessor : {slot.getter, slot.setter})
                if (accessor && accessor->native)
                    out.push_back({name + (accessor == slot.getter ? " (get)" : " (set)"), accessor});
            Object* value = slot.value.objectOrNull();
            if (!value)
                continue;
            if (value->native && seen.count(value) == 0)
                out.push_back({name, value});
            if (slot.name != "constructor" && slot.name != "__constructor__")
                work.push_back({name, value});
        }
    }
    return out;
}

TEST(BuiltinRobustness, EveryBuiltinTakesAnyThisAndAnyArguments) {
    for (int version : {5, 6, 8}) {
        Harness h(version);
        Interpreter& in = h.in;
        h.in.beginFrame();
        Object* root = in.rootClip();
        Object* removed = in.clips().createEmptyClip(root, "gone", 10);
        ASSERT_NE(removed, nullptr);
        in.clips().removeClip(removed);
        Object* live = in.clips().createEmptyClip(root, "live", 11);
        Object* plain = in.makeObject();
        Object* array = in.makeArray({Value(1), Value("b")});
        Object* cyclic = in.makeArray();
        in.set(cyclic, "0", cyclic);
        Object* fnObject = in.get(in.global(), "Object").objectOrNull();

        const std::vector<Object*> selves = {nullptr, plain, array, cyclic, removed, live, root, fnObject};
        const std::vector<std::vector<Value>> argLists = {
            {},
            {Value()},
            {Value::null(), Value::null(), Value::null(), Value::null()},
            {Value(-1), Value(1e300), Value(-1e300), Value(std::numeric_limits<double>::quiet_NaN())},
            {Value("x"), Value(""), Value(plain), Value(array), Value(removed)},
            {Value(cyclic), Value(fnObject), Value(true), Value(4294967295.0), Value(-2147483648.0)},
        };
        auto callables = builtins(in);
        ASSERT_GT(callables.size(), 100u);
        for (const auto& c : callables) {
            for (Object* self : selves) {
                for (const auto& args : argLists) {
                    h.in.beginFrame(); // a fresh budget: one call may use up a frame's
                    Value result = in.call(c.fn, self, args);
                    // A value of any type is fine; reading it must be too.
                    (void)in.typeOf(result);
                }
            }
            // Primitive `this` values reach natives boxed, as method calls on them do.
            for (const Value& primitive : {Value(3.5), Value("text"), Value(false)}) {
                h.in.beginFrame();
                (void)in.call(c.fn, in.toObject(primitive), {Value(1), Value("a")});
            }
        }
        in.collectGarbage();
    }
}

} // namespace
