// Selection: which text field has the keyboard, its caret and selection.
#include <swf/input/EditField.h>

#include "../input/InputDispatcher.h"
#include "Args.h"
#include "Interpreter.h"
#include "builtins/Builtins.h"

namespace swf::avm1 {

namespace {

// Null covers four cases: no input dispatcher, nothing focused, a focused object without an edit
// field, and a field whose own focused flag is still off. The index getters turn null into -1 and
// setSelection into a no-op.
input::EditField* focusedField(Interpreter& in) {
    input::InputDispatcher* input = in.input();
    if (!input || !input->focus())
        return nullptr;
    DisplayObject* object = input->find(input->focus()).object;
    // While the focus handlers run the field has no selection yet.
    return object && object->editField && object->editField->focused ? object->editField.get() : nullptr;
}

// Goes by the dispatcher's focus and not through focusedField, so while focus handlers run it can
// already name a field for which getBeginIndex still gives -1. The result is the parent clip's
// path, a dot and the instance name: parent path P and field box give "P.box".
Value getFocus(Interpreter& in, Object*, std::vector<Value>&) {
    input::InputDispatcher* input = in.input();
    if (!input || !input->focus())
        return Value(Value::Null{});
    auto found = input->find(input->focus());
    if (!found.object)
        return Value(Value::Null{});
    return in.clips().targetPath(in.clips().clipForSerial(found.parentSerial)) + "." +
           in.instanceName(*found.object);
}

// A clip or button by its object or its path, else a text field by its path.
uint64_t focusTarget(Interpreter& in, const Value& target) {
    // Only strings are looked up as paths, starting at the root clip. What is neither a clip with
    // a display object nor a text field object falls through to the lookup by text field path;
    // setFocus takes a serial of 0 as not found.
    Object* o = target.objectOrNull();
    if (!o && target.isString())
        o = in.resolveTargetPath(in.rootClip(), target.asString());
    ClipRef ref;
    if (o && o->isClip() && in.clips().resolve(o, ref) && ref.object)
        return ref.object->serial;
    // The dispatcher refuses a field no longer on stage.
    if (in.clips().isTextField(o))
        return o->clipSerial;
    return in.textFieldSerial(target);
}

Value setFocus(Interpreter& in, Object*, std::vector<Value>& args) {
    input::InputDispatcher* input = in.input();
    if (!input)
        return false;
    const Value& target = arg(args, 0);
    // Null or undefined clears the focus through serial 0. A failed lookup also gives 0, so it
    // must be stopped below, or a mistyped path would drop the current focus instead of returning
    // false.
    if (target.isNullish())
        return input->setFocus(0);
    uint64_t serial = focusTarget(in, target);
    return serial != 0 && input->setFocus(serial);
}

Value getBeginIndex(Interpreter& in, Object*, std::vector<Value>&) {
    input::EditField* f = focusedField(in);
    return f ? static_cast<double>(f->editor.selectionBegin()) : -1.0;
}

Value getEndIndex(Interpreter& in, Object*, std::vector<Value>&) {
    input::EditField* f = focusedField(in);
    return f ? static_cast<double>(f->editor.selectionEnd()) : -1.0;
}

Value getCaretIndex(Interpreter& in, Object*, std::vector<Value>&) {
    input::EditField* f = focusedField(in);
    return f ? static_cast<double>(f->editor.caret()) : -1.0;
}

Value setSelection(Interpreter& in, Object*, std::vector<Value>& args) {
    input::EditField* f = focusedField(in);
    if (!f)
        return Value();
    // A missing end keeps the one the selection has.
    auto index = [&](size_t i, size_t current) {
        if (i >= args.size())
            return current;
        double v = in.toNumber(args[i]);
        // NaN fails the comparison and becomes 0 like negative numbers; the cap keeps infinity and
        // huge values within what the cast can hold. So -3 gives 0 and 2.7 gives 2.
        return v > 0 ? static_cast<size_t>(std::min(v, 1e9)) : size_t{0};
    };
    // The fallbacks are anchor and caret, not begin and end, so a selection made backwards keeps
    // its direction. With the caret at 7, a lone argument of 3 asks for anchor 3 and caret 7.
    f->editor.setSelection(index(0, f->editor.anchor()), index(1, f->editor.caret()));
    ++f->revision;
    return Value();
}

} // namespace

void installSelectionBuiltins(Interpreter& in) {
    Object* selection = in.makeObject();
    in.method(selection, "getFocus", getFocus);
    in.method(selection, "setFocus", setFocus);
    in.method(selection, "getBeginIndex", getBeginIndex);
    in.method(selection, "getEndIndex", getEndIndex);
    in.method(selection, "getCaretIndex", getCaretIndex);
    in.method(selection, "setSelection", setSelection);
    in.makeBroadcaster(selection);
    in.global()->define("Selection", selection, PropFlag::DontEnum);
}

} // namespace swf::avm1
