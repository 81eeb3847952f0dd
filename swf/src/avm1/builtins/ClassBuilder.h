#pragma once

#include <span>
#include <string_view>

#include "../Object.h"

namespace swf::avm1 {

class Interpreter;

struct NativeMethod {
    const char* name;
    NativeFunction fn;
};

// A property read and written through native accessors (no setter: read-only).
struct NativeProperty {
    const char* name;
    NativeFunction get;
    NativeFunction set = nullptr;
};

struct NativeConstant {
    const char* name;
    double value;
};

// One built-in class as a table: the builder makes the constructor and the
// prototype, links them, fills both and installs the constructor on _global.
struct ClassSpec {
    const char* name = nullptr;                      // the global it is installed as; null: none
    NativeFunction constructor = nullptr;            // null: a plain object holds the statics (Math)
    std::span<const NativeMethod> methods = {};      // on the prototype
    std::span<const NativeProperty> properties = {}; // on the prototype
    std::span<const NativeMethod> statics = {};      // on the constructor
    std::span<const NativeConstant> constants = {};  // read-only, on the constructor
};

struct BuiltClass {
    Object* constructor = nullptr; // the object holding the statics when there is no constructor
    Object* prototype = nullptr;   // null when there is no constructor
};

// Builds and installs a class. `prototype` is used as given when the class
// needs a special one (an Array prototype is itself an array); otherwise a
// plain object inheriting from Object.prototype is made.
BuiltClass defineClass(Interpreter& in, const ClassSpec& spec, Object* prototype = nullptr);

// Methods and accessors on any object (a class's prototype, _global, a clip).
void defineMethods(Interpreter& in, Object* on, std::span<const NativeMethod> methods);
void defineProperties(Interpreter& in, Object* on, std::span<const NativeProperty> properties);

// The object a package path ("flash.geom") names below _global, made on first use.
Object* packageObject(Interpreter& in, std::string_view path);
// A class that movies reach by a package path: installed as `package.name`
// (not as a global) and its prototype known to the realm by that full name.
BuiltClass definePackageClass(Interpreter& in, std::string_view package, const char* name,
                              const ClassSpec& spec);

} // namespace swf::avm1
