// Stage: the movie's stage size and how the views fit it, and its listeners.
#include <cctype>

#include "Args.h"
#include "Interpreter.h"
#include "builtins/Builtins.h"

namespace swf::avm1 {

namespace {

Object* stageObject(Interpreter& in) {
    return in.get(in.global(), "Stage").objectOrNull();
}

// The values live in hidden slots of the Stage object itself.
Value hidden(Interpreter& in, const char* name) {
    Object* stage = stageObject(in);
    return stage ? in.get(stage, name) : Value();
}

void setHidden(Interpreter& in, const char* name, Value v) {
    if (Object* stage = stageObject(in))
        stage->define(name, std::move(v), PropFlag::DontEnum);
}

// FIXME: width and height are the movie's own size whatever the scale mode:
// the views do not tell the movie their size, so onResize is never sent.
Value width(Interpreter& in, Object*, std::vector<Value>&) {
    return in.stageSize().width() / 20.0;
}

Value height(Interpreter& in, Object*, std::vector<Value>&) {
    return in.stageSize().height() / 20.0;
}

Value getScaleMode(Interpreter& in, Object*, std::vector<Value>&) {
    return hidden(in, "__scaleMode");
}

Value setScaleMode(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string mode = in.toString(arg(args, 0));
    std::string lower;
    for (char c : mode)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Names the views know; anything else leaves the mode as it was.
    for (const char* known : {"showAll", "noBorder", "exactFit", "noScale"}) {
        std::string k = known;
        std::string kl;
        for (char c : k)
            kl += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (kl == lower)
            setHidden(in, "__scaleMode", k);
    }
    return Value();
}

Value getAlign(Interpreter& in, Object*, std::vector<Value>&) {
    return hidden(in, "__align");
}

Value setAlign(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string given = in.toString(arg(args, 0));
    bool has[4] = {};
    const char kOrder[] = "LTRB";
    for (char c : given)
        for (int i = 0; i < 4; ++i)
            if (std::toupper(static_cast<unsigned char>(c)) == kOrder[i])
                has[i] = true;
    std::string align;
    for (int i = 0; i < 4; ++i)
        if (has[i])
            align += kOrder[i];
    setHidden(in, "__align", align);
    return Value();
}

Value getShowMenu(Interpreter& in, Object*, std::vector<Value>&) {
    return hidden(in, "__showMenu");
}

Value setShowMenu(Interpreter& in, Object*, std::vector<Value>& args) {
    setHidden(in, "__showMenu", in.toBoolean(arg(args, 0)));
    return Value();
}

} // namespace

void installStageBuiltins(Interpreter& in) {
    Object* stage = in.makeObject();
    in.global()->define("Stage", stage, PropFlag::DontEnum);
    stage->define("__scaleMode", std::string("showAll"), PropFlag::DontEnum);
    stage->define("__align", std::string(), PropFlag::DontEnum);
    stage->define("__showMenu", true, PropFlag::DontEnum);
    struct Accessor {
        const char* name;
        NativeFunction get;
        NativeFunction set;
    };
    const Accessor accessors[] = {
        {"width", width, nullptr},
        {"height", height, nullptr},
        {"scaleMode", getScaleMode, setScaleMode},
        {"align", getAlign, setAlign},
        {"showMenu", getShowMenu, setShowMenu},
    };
    for (const Accessor& a : accessors) {
        Object::Slot& slot = stage->define(a.name, Value(), PropFlag::DontEnum | PropFlag::DontDelete);
        slot.getter = in.makeNative(a.get);
        if (a.set)
            slot.setter = in.makeNative(a.set);
    }
    in.makeBroadcaster(stage);
}

} // namespace swf::avm1
