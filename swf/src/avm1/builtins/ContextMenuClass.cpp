// ContextMenu and ContextMenuItem: the menu a movie offers on a right click,
// its built-in entries switched on and off and its own items. The objects
// keep what the movie sets; the player's own menu does not show them.
// FIXME: the player's context menu ignores a movie's menu and items.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

// The built-in entries, listed by for-in in this order (the newest is listed first).
constexpr const char* kBuiltIns[] = {"print", "forward_back", "rewind", "loop",
                                     "play",  "quality",      "zoom",   "save"};

Object* builtInItems(Interpreter& in, Object* from) {
    Object* items = in.makeObject();
    for (const char* name : kBuiltIns)
        in.set(items, name, from ? in.get(from, name) : Value(true));
    return items;
}

Value menuCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    in.set(self, "onSelect", arg(args, 0));
    in.set(self, "builtInItems", builtInItems(in, nullptr));
    in.set(self, "customItems", in.makeArray());
    return Value();
}

Value hideBuiltInItems(Interpreter& in, Object* self, std::vector<Value>&) {
    Object* items = self ? in.get(self, "builtInItems").objectOrNull() : nullptr;
    if (items)
        for (const char* name : kBuiltIns)
            in.set(items, name, false);
    return Value();
}

// A new menu with the same handler, the same switches and copies of the items.
Value menuCopy(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self)
        return Value();
    Value menu = in.construct(in.getOf(in.global(), "ContextMenu"), {in.get(self, "onSelect")});
    Object* copy = menu.objectOrNull();
    if (!copy || in.unwinding())
        return Value();
    in.set(copy, "builtInItems", builtInItems(in, in.get(self, "builtInItems").objectOrNull()));
    Object* items = in.get(self, "customItems").objectOrNull();
    std::vector<Value> copied;
    if (items && items->kind() == ObjectKind::Array && in.charge(items->elementCount()))
        for (uint32_t i = 0; i < items->elementCount() && !in.unwinding(); ++i) {
            Value item = in.get(items, std::to_string(i));
            Object* o = item.objectOrNull();
            copied.push_back(o && in.has(o, "copy") ? in.callMethod(o, "copy", {}) : item);
        }
    in.set(copy, "customItems", in.makeArray(copied));
    return copy;
}

// caption, onSelect, separatorBefore, enabled, visible.
Value itemCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    in.set(self, "caption", arg(args, 0));
    in.set(self, "onSelect", arg(args, 1));
    in.set(self, "separatorBefore", arg(args, 2).isUndefined() ? Value(false) : Value(in.toBoolean(args[2])));
    in.set(self, "enabled", arg(args, 3).isUndefined() ? Value(true) : Value(in.toBoolean(args[3])));
    in.set(self, "visible", arg(args, 4).isUndefined() ? Value(true) : Value(in.toBoolean(args[4])));
    return Value();
}

Value itemCopy(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self)
        return Value();
    std::vector<Value> args;
    for (const char* name : {"caption", "onSelect", "separatorBefore", "enabled", "visible"})
        args.push_back(in.get(self, name));
    return in.construct(in.getOf(in.global(), "ContextMenuItem"), std::move(args));
}

constexpr NativeMethod kMenuMethods[] = {{"hideBuiltInItems", hideBuiltInItems}, {"copy", menuCopy}};
constexpr NativeMethod kItemMethods[] = {{"copy", itemCopy}};

} // namespace

void installContextMenuClasses(Interpreter& in) {
    defineClass(in, {.name = "ContextMenu", .constructor = menuCtor, .methods = kMenuMethods});
    defineClass(in, {.name = "ContextMenuItem", .constructor = itemCtor, .methods = kItemMethods});
}

} // namespace swf::avm1
