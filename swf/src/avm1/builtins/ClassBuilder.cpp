/*
 * Turns tables of native functions into script classes. defineClass makes the prototype and
 * constructor, fills them through defineMethods and defineProperties, links the two and installs
 * the constructor on _global. definePackageClass runs the same builder with the name removed, then
 * hangs the constructor on the object that packageObject finds or makes. Both record the prototype
 * in the realm, under the plain name or the full dotted one, so that native code can find it by
 * name.
 */
#include "ClassBuilder.h"

#include "../Interpreter.h"

namespace swf::avm1 {

void defineMethods(Interpreter& in, Object* on, std::span<const NativeMethod> methods) {
    for (const auto& m : methods)
        in.method(on, m.name, m.fn);
}

void defineProperties(Interpreter& in, Object* on, std::span<const NativeProperty> properties) {
    for (const auto& p : properties) {
        Object::Slot& slot = on->define(p.name, Value(), PropFlag::DontEnum | PropFlag::DontDelete);
        slot.getter = in.makeNative(p.get);
        slot.setter = p.set ? in.makeNative(p.set) : nullptr;
    }
}

BuiltClass defineClass(Interpreter& in, const ClassSpec& spec, Object* prototype) {
    constexpr uint8_t kConstant = PropFlag::DontEnum | PropFlag::DontDelete | PropFlag::ReadOnly;
    Realm& realm = in.realm();
    BuiltClass built;
    if (spec.constructor) {
        // Members first, then the links, so that a script that unhides a
        // prototype's members lists them in this order.
        built.prototype = prototype ? prototype : in.makeObject();
        defineMethods(in, built.prototype, spec.methods);
        defineProperties(in, built.prototype, spec.properties);
        built.constructor = in.makeNative(spec.constructor);
        built.constructor->define("prototype", built.prototype, PropFlag::DontEnum | PropFlag::DontDelete);
        built.prototype->define("constructor", built.constructor, PropFlag::DontEnum);
    } else {
        // Without a constructor there is no prototype either: methods, properties and the
        // `prototype` argument are ignored, and only statics and constants are filled in.
        built.constructor = in.makeObject();
    }
    defineMethods(in, built.constructor, spec.statics);
    for (const auto& c : spec.constants)
        built.constructor->define(c.name, c.value, kConstant);
    if (spec.name) {
        realm.global->define(spec.name, built.constructor, PropFlag::DontEnum);
        if (built.prototype)
            realm.prototypes[spec.name] = built.prototype;
    }
    return built;
}

Object* packageObject(Interpreter& in, std::string_view path) {
    Object* at = in.global();
    bool top = true;
    while (!path.empty()) {
        size_t dot = path.find('.');
        // For "flash.geom" the first pass takes "flash" and leaves "geom"; the second finds no
        // dot, takes the rest and empties the path. An empty path returns _global itself.
        std::string part(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        Object* next = in.get(at, part).objectOrNull();
        // An existing object is reused, so classes of one package share it. A value that is no
        // object is replaced.
        if (!next) {
            next = in.makeObject();
            // The top package hides from for-in over _global, as other built-ins
            // do; the classes below it came with SWF 8.
            if (top)
                at->define(part, next, PropFlag::DontEnum | PropFlag::HiddenBelow8);
            else
                in.set(at, part, next);
        }
        at = next;
        top = false;
    }
    return at;
}

BuiltClass definePackageClass(Interpreter& in, std::string_view package, const char* name,
                              const ClassSpec& spec) {
    ClassSpec local = spec;
    // With a name left in, defineClass would also install the class as a global.
    local.name = nullptr;
    BuiltClass built = defineClass(in, local);
    packageObject(in, package)->define(name, built.constructor, 0);
    if (built.prototype)
        in.realm().prototypes[std::string(package) + "." + name] = built.prototype;
    return built;
}

} // namespace swf::avm1
