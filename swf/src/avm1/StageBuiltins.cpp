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

bool noScale(Interpreter& in) {
    return in.toString(hidden(in, "__scaleMode")) == "noScale";
}

// What Stage.width and Stage.height say: the view's size under noScale once a
// view has told it, the movie's own size otherwise.
std::pair<double, double> scriptStageSize(Interpreter& in) {
    const auto [viewWidth, viewHeight] = in.viewSize();
    if (noScale(in) && viewWidth > 0 && viewHeight > 0)
        return {viewWidth, viewHeight};
    return {in.stageSize().width() / 20.0, in.stageSize().height() / 20.0};
}

// Listeners hear onResize whenever the size scripts read has changed.
void resizedFrom(Interpreter& in, std::pair<double, double> before) {
    Object* stage = stageObject(in);
    if (stage && scriptStageSize(in) != before)
        in.callMethod(stage, "broadcastMessage", {std::string("onResize")});
}

Value width(Interpreter& in, Object*, std::vector<Value>&) {
    return scriptStageSize(in).first;
}

Value height(Interpreter& in, Object*, std::vector<Value>&) {
    return scriptStageSize(in).second;
}

Value getScaleMode(Interpreter& in, Object*, std::vector<Value>&) {
    return hidden(in, "__scaleMode");
}

std::string lowered(const std::string& text) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

Value setScaleMode(Interpreter& in, Object*, std::vector<Value>& args) {
    const std::string given = lowered(in.toString(arg(args, 0)));
    // A name the views know, in any case; anything else is the default.
    std::string mode = "showAll";
    for (const char* known : {"showAll", "noBorder", "exactFit", "noScale"})
        if (lowered(known) == given)
            mode = known;
    const auto before = scriptStageSize(in);
    setHidden(in, "__scaleMode", mode);
    resizedFrom(in, before);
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

Value getDisplayState(Interpreter& in, Object*, std::vector<Value>&) {
    return hidden(in, "__displayState");
}

// FIXME: the views do not follow the state a script asks for; scripts see it
// and its listeners hear onFullScreen, but the window keeps its size.
Value setDisplayState(Interpreter& in, Object*, std::vector<Value>& args) {
    const std::string given = lowered(in.toString(arg(args, 0)));
    std::string state;
    for (const char* known : {"normal", "fullScreen"})
        if (lowered(known) == given)
            state = known;
    // Anything else is refused and changes nothing.
    if (state.empty() || state == in.toString(hidden(in, "__displayState")))
        return Value();
    setHidden(in, "__displayState", state);
    if (Object* stage = stageObject(in))
        in.callMethod(stage, "broadcastMessage", {std::string("onFullScreen"), Value(state == "fullScreen")});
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

void Interpreter::setViewSize(int width, int height) {
    const auto before = scriptStageSize(*this);
    m_viewSize = {width, height};
    resizedFrom(*this, before);
}

void installStageBuiltins(Interpreter& in) {
    Object* stage = in.makeObject();
    in.global()->define("Stage", stage, PropFlag::DontEnum);
    stage->define("__scaleMode", std::string("showAll"), PropFlag::DontEnum);
    stage->define("__align", std::string(), PropFlag::DontEnum);
    stage->define("__showMenu", true, PropFlag::DontEnum);
    stage->define("__displayState", std::string("normal"), PropFlag::DontEnum);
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
        {"displayState", getDisplayState, setDisplayState},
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
