/*
 * Carries input events into the scripts and answers input queries from script state. Clips are
 * named by serial, and a serial without a script object gets a default answer or no call. Clip
 * event code is queued on the interpreter and the queue is run at once, unless m_deferred is set,
 * when it waits for a later runQueued(). Handler calls are queued only while deferred and made
 * directly otherwise. Messages to listeners, focus handlers and link calls ignore the flag and run
 * on the spot.
 */
#include "InputBridge.h"

#include <swf/DisplayList.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "../input/InputDispatcher.h"
#include "Interpreter.h"

namespace swf::avm1 {

namespace {

using ClipEvent::DragOut;
using ClipEvent::DragOver;
using ClipEvent::Press;
using ClipEvent::Release;
using ClipEvent::ReleaseOutside;
using ClipEvent::RollOut;
using ClipEvent::RollOver;

// Keep in step with kButtonHandlers: hasButtonHandlers() accepts either form of the same seven
// events.
constexpr uint32_t kButtonEvents = Press | Release | ReleaseOutside | RollOver | RollOut | DragOver | DragOut;
constexpr const char* kButtonHandlers[] = {"onPress",   "onRelease",  "onReleaseOutside", "onRollOver",
                                           "onRollOut", "onDragOver", "onDragOut"};

struct MouseKeyEvent {
    const char* name;
    uint32_t bit;
};
// Events that go to the clips as well as to the broadcaster's listeners; a name not listed here
// reaches the listeners alone.
constexpr MouseKeyEvent kClipWideEvents[] = {
    {"onMouseMove", ClipEvent::MouseMove}, {"onMouseDown", ClipEvent::MouseDown},
    {"onMouseUp", ClipEvent::MouseUp},     {"onKeyDown", ClipEvent::KeyDown},
    {"onKeyUp", ClipEvent::KeyUp},
};

const char* broadcasterName(input::Broadcaster from) {
    switch (from) {
    case input::Broadcaster::Key:
        return "Key";
    case input::Broadcaster::Mouse:
        return "Mouse";
    case input::Broadcaster::Stage:
        return "Stage";
    case input::Broadcaster::Selection:
        return "Selection";
    }
    return "";
}

// Every clip's serial, children before their parent and higher depths first:
// the order in which clips hear the mouse and the keys.
void clipsInEventOrder(const DisplayList& list, std::vector<uint64_t>& out, int nesting) {
    // Bounds the recursion: the passed list is level 0, and clips below level 64 are left out.
    if (nesting > 64)
        return;
    for (auto it = list.objects().rbegin(); it != list.objects().rend(); ++it) {
        if (!it->second.children)
            continue;
        // With clip A at depth 1 holding B, and clip C at depth 5, the result is C, B, A.
        clipsInEventOrder(*it->second.children, out, nesting + 1);
        out.push_back(it->second.serial);
    }
}

} // namespace

void InputBridge::runActions(uint64_t clipSerial, std::span<const uint8_t> code) {
    m_in.frameActions(clipSerial, code);
    // This runs whatever is waiting in the queue, not just the code added above.
    if (!m_deferred)
        m_in.runQueued();
}

void InputBridge::runClipEvent(uint64_t clipSerial, uint32_t eventBit, uint8_t keyCode) {
    ClipRef ref;
    Object* clip = m_in.clips().clipForSerial(clipSerial);
    if (!clip || !m_in.clips().resolve(clip, ref) || !ref.object)
        return;
    // All matching blocks are queued before the first one runs, so a script that changes or
    // removes the clip cannot disturb this loop.
    for (auto code : m_in.clipEventActions(ref.object->clipActions, eventBit, keyCode))
        m_in.frameActions(clipSerial, code);
    if (!m_deferred)
        m_in.runQueued();
}

void InputBridge::buttonStateChanged(DisplayObject& button) {
    m_in.clips().stage().runner.showButtonState(button);
}

void InputBridge::callHandler(uint64_t serial, const char* name) {
    // The queue looks the clip and its method up again when the item's turn comes, so neither has
    // to exist yet.
    if (m_deferred) {
        m_in.scheduler().queueMethod(serial, name);
        return;
    }
    Object* clip = m_in.clips().clipForSerial(serial);
    if (clip && m_in.has(clip, name))
        m_in.callMethod(clip, name, {});
}

// Clips hear the event first, then the broadcaster's listeners. The numbers in args go to the
// listeners only; clip handlers are called without arguments.
void InputBridge::broadcast(input::Broadcaster from, const char* event, std::vector<double> args) {
    std::string name = event;
    for (const MouseKeyEvent& e : kClipWideEvents) {
        if (name != e.name)
            continue;
        std::vector<uint64_t> clips;
        clipsInEventOrder(m_in.rootList(), clips, 0);
        // Serial 0 is the root, which clipsInEventOrder() does not list; it hears the event last.
        clips.push_back(0);
        // A clip's onKeyDown and onKeyUp are for the clip with the keyboard,
        // which only text fields get here; its key event actions are for all.
        bool mouse = name.rfind("onMouse", 0) == 0;
        // The serials were gathered before any script ran, so clips made by these handlers do not
        // hear this event, and a clip that is gone by its turn is skipped by the lookup.
        for (uint64_t serial : clips) {
            if (serial)
                runClipEvent(serial, e.bit, 0);
            if (mouse)
                callHandler(serial, event);
        }
    }
    // Looked up only now, so a clip handler that replaced the global object has its replacement
    // used.
    Object* broadcaster = m_in.get(m_in.global(), broadcasterName(from)).objectOrNull();
    if (!broadcaster)
        return;
    // The event name comes first and the numbers follow: args of {3, 4} give {event, 3, 4}.
    std::vector<Value> values{std::string(event)};
    for (double a : args)
        values.emplace_back(a);
    m_in.callMethod(broadcaster, "broadcastMessage", values);
}

bool InputBridge::hasButtonHandlers(uint64_t serial) {
    Object* clip = m_in.clips().clipForSerial(serial);
    ClipRef ref;
    if (!clip || !m_in.clips().resolve(clip, ref) || !ref.object)
        return false;
    // Asked for every clip at every pointer query: the clip is on stage, so
    // its members are looked up directly rather than through has().
    for (const char* handler : kButtonHandlers)
        if (m_in.findSlot(clip, handler))
            return true;
    return !m_in.clipEventActions(ref.object->clipActions, kButtonEvents, 0).empty();
}

bool InputBridge::enabled(uint64_t serial) {
    Object* clip = m_in.clips().clipForSerial(serial);
    if (!clip)
        return true; // buttons without a script object are always enabled
    Value v = m_in.get(clip, "enabled");
    // Only undefined counts as not set and means enabled; other values are converted, so 0 or
    // false disables.
    return v.isUndefined() || m_in.toBoolean(v);
}

bool InputBridge::useHandCursor(uint64_t serial) {
    Object* clip = m_in.clips().clipForSerial(serial);
    if (!clip)
        return true;
    Value v = m_in.get(clip, "useHandCursor");
    return v.isUndefined() || m_in.toBoolean(v);
}

std::optional<bool> InputBridge::trackAsMenu(uint64_t serial) {
    Object* clip = m_in.clips().clipForSerial(serial);
    // Only the object's own value: the class's default must not hide the
    // flag a button's definition carries.
    Object::Slot* own = clip ? clip->findOwn("trackAsMenu") : nullptr;
    // No value of its own is reported as nullopt, which differs from false. An own value of
    // undefined does count, and converts to false.
    if (!own)
        return std::nullopt;
    return m_in.toBoolean(m_in.get(clip, "trackAsMenu"));
}

uint64_t InputBridge::hitArea(uint64_t serial) {
    Object* clip = m_in.clips().clipForSerial(serial);
    if (!clip)
        return 0;
    Object* area = m_in.get(clip, "hitArea").objectOrNull();
    // 0 means no separate hit area; a clip that names itself, or something that is no clip, gives
    // 0 too.
    return area && area->isClip() && area != clip ? area->clipSerial : 0;
}

bool InputBridge::hasKeyListeners() {
    Object* key = m_in.get(m_in.global(), "Key").objectOrNull();
    Object* list = key ? m_in.get(key, "_listeners").objectOrNull() : nullptr;
    return list && list->length > 0;
}

// An undefined variable gives nullopt just as a missing clip does, while a variable holding an
// empty string gives that string.
std::optional<std::string> InputBridge::readVariable(uint64_t clipSerial, const std::string& path) {
    Object* clip = m_in.clips().clipForSerial(clipSerial);
    if (!clip)
        return std::nullopt;
    Value v = m_in.variableAt(clip, path);
    if (v.isUndefined())
        return std::nullopt;
    return m_in.toString(v);
}

// The value is stored as a string, even where the variable held a number before.
void InputBridge::writeVariable(uint64_t clipSerial, const std::string& path, const std::string& value) {
    if (Object* clip = m_in.clips().clipForSerial(clipSerial))
        m_in.setVariableAt(clip, path, value);
}

void InputBridge::textChanged(uint64_t serial) {
    // The field's listeners (itself first) hear of the user's change.
    if (Object* field = m_in.clips().textFieldForSerial(serial))
        m_in.callMethod(field, "broadcastMessage", {Value("onChanged"), Value(field)});
}

// Looks at clip event actions only, since broadcast() does not call onKeyDown or onKeyUp methods
// on clips.
bool InputBridge::hasKeyEvents(uint64_t clipSerial) {
    Object* clip = m_in.clips().clipForSerial(clipSerial);
    ClipRef ref;
    if (!clip || !m_in.clips().resolve(clip, ref) || !ref.object)
        return false;
    constexpr uint32_t kKeyEvents = ClipEvent::KeyDown | ClipEvent::KeyUp | ClipEvent::KeyPress;
    return !m_in.clipEventActions(ref.object->clipActions, kKeyEvents, 0).empty();
}

input::FocusTraits InputBridge::focusTraits(uint64_t serial) {
    input::FocusTraits traits;
    Object* o = m_in.clips().clipForSerial(serial);
    // Asked before the null check, so the answer is filled in even for a serial without a script
    // object.
    traits.focusRect = m_in.clips().showsFocusRect(o);
    if (!o)
        return traits;
    auto read = [&](const char* name) { return m_in.get(o, name); };
    if (Value v = read("tabEnabled"); !v.isUndefined())
        traits.tabEnabled = m_in.toBoolean(v);
    // Null counts as unset here, unlike for the two flags, since converting it would yield a real
    // index.
    if (Value v = read("tabIndex"); !v.isUndefined() && !v.isNull())
        traits.tabIndex = m_in.toInt32(v);
    if (Value v = read("tabChildren"); !v.isUndefined())
        traits.tabChildren = m_in.toBoolean(v);
    // Has no unset state: on an existing object, undefined reads as false.
    traits.focusEnabled = m_in.toBoolean(read("focusEnabled"));
    return traits;
}

Value InputBridge::focusValue(uint64_t serial) {
    if (!serial)
        return Value(Value::Null{});
    if (Object* o = m_in.clips().clipForSerial(serial))
        return o;
    // FIXME: a text field without a script object of its own is named by its
    // path, which is what scripts print of it.
    input::InputDispatcher* input = m_in.input();
    auto found = input ? input->find(serial) : input::InputDispatcher::Placement{};
    if (!found.object)
        return Value(Value::Null{});
    // A parent path of "_level0.form" and a field named "age" give the string "_level0.form.age".
    return m_in.clips().targetPath(m_in.clips().clipForSerial(found.parentSerial)) + "." +
           Interpreter::instanceName(*found.object);
}

void InputBridge::focusChanged(uint64_t oldSerial, uint64_t newSerial) {
    // Both values are taken before any handler runs, so scripts that move or remove objects do not
    // change what later handlers are told. A value that is null or a path has no handler to call
    // but is still passed to the other side and to the Selection listeners.
    Value oldValue = focusValue(oldSerial);
    Value newValue = focusValue(newSerial);
    if (Object* o = oldValue.objectOrNull(); o && m_in.has(o, "onKillFocus"))
        m_in.callMethod(o, "onKillFocus", {newValue});
    if (Object* o = newValue.objectOrNull(); o && m_in.has(o, "onSetFocus"))
        m_in.callMethod(o, "onSetFocus", {oldValue});
    if (Object* selection = m_in.get(m_in.global(), "Selection").objectOrNull())
        m_in.callMethod(selection, "broadcastMessage", {std::string("onSetFocus"), oldValue, newValue});
}

void InputBridge::linkClicked(uint64_t fieldSerial, const std::string& url) {
    constexpr std::string_view kScheme = "asfunction:";
    // The length test must come first, because std::equal reads as many characters of the url as
    // the scheme has. Only the url's side is lowered, so kScheme has to stay in lower case.
    if (url.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return; // FIXME: other links would open in a browser window; none opens here
    const std::string call = url.substr(kScheme.size());
    const size_t comma = call.find(',');
    const std::string path = call.substr(0, comma);
    std::vector<Value> args;
    // Only the first comma splits: "menu.open,a,b" calls menu.open with "a,b". A trailing comma
    // passes one empty string, no comma passes no argument.
    if (comma != std::string::npos)
        args.emplace_back(call.substr(comma + 1));
    if (path.empty())
        return;
    Object* field = m_in.clips().textFieldForSerial(fieldSerial);
    Object* self = field && field->clipParent ? field->clipParent : m_in.rootClip();
    // "a.b.f": f of the member a.b of the field's clip.
    size_t start = 0;
    // For "a.b.f" the dots at 1 and 3 step self to a and then to b, leaving start at 4 and the
    // name "f". A member that is no object makes self null and ends the walk.
    for (size_t dot = path.find('.'); dot != std::string::npos && self; dot = path.find('.', start)) {
        self = m_in.get(self, path.substr(start, dot - start)).objectOrNull();
        start = dot + 1;
    }
    const std::string name = path.substr(start);
    // start is still 0 only when the path had no dot, so a dotted path never falls back to the
    // globals.
    if (self && start == 0 && !m_in.has(self, name))
        self = m_in.realm().global; // a plain name not on the clip is a global function's
    // The name is empty when the path ends in a dot.
    if (!self || name.empty())
        return;
    m_in.callMethod(self, name, std::move(args));
    // Runs what the called function queued, whether or not m_deferred is set.
    m_in.runQueued();
}

} // namespace swf::avm1
