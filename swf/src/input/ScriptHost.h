#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/ClipEvent.h>

namespace swf {
struct DisplayObject;
}

namespace swf::input {

// The objects whose listeners hear the user.
enum class Broadcaster : uint8_t { Key, Mouse, Stage, Selection };

// What scripts set about an object's part in keyboard focus.
struct FocusTraits {
    std::optional<bool> tabEnabled;  // unset: the object's kind decides
    std::optional<int32_t> tabIndex; // unset: the automatic order
    bool tabChildren = true;         // false: Tab skips the clip's children
    bool focusEnabled = false;       // a clip that takes the focus from setFocus
    bool focusRect = true;           // its own _focusrect, else the movie's
};

// What the input dispatcher asks of the scripts. Objects are named by their
// display object serial (0 is the root). Everything a call runs has finished
// when it returns.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;

    // Runs an action block (a button's) with a clip as its target.
    virtual void runActions(uint64_t clipSerial, std::span<const uint8_t> code) = 0;
    // Runs a clip's own event actions for an event (and key, for KeyPress).
    virtual void runClipEvent(uint64_t clipSerial, uint32_t eventBit, uint8_t keyCode = 0) = 0;
    // Calls a clip's or button's handler method (onPress, ...) when it has one.
    // `name` must outlive the program (a literal): a deferred call keeps it.
    virtual void callHandler(uint64_t serial, const char* name) = 0;
    // While set, actions, clip events and handlers wait for the running
    // script to end (as a script's own focus change has them) instead of
    // running at once.
    virtual void setDeferred(bool deferred) = 0;
    // Calls the method on every listener of a broadcaster. For the Mouse and
    // Key events (onMouseDown, onMouseMove, onMouseUp, onKeyDown, onKeyUp)
    // every clip also runs its handler of that name and its event actions.
    virtual void broadcast(Broadcaster from, const char* event, std::vector<double> args = {}) = 0;

    // What the dispatcher honours about an object.
    virtual bool hasButtonHandlers(uint64_t serial) = 0;
    virtual bool enabled(uint64_t serial) = 0;
    virtual bool useHandCursor(uint64_t serial) = 0;
    // What a script set an object's trackAsMenu to; unset: the button's own flag.
    virtual std::optional<bool> trackAsMenu(uint64_t serial) = 0;
    virtual uint64_t hitArea(uint64_t serial) = 0; // 0: its own shape
    virtual bool hasKeyListeners() = 0;
    virtual bool hasKeyEvents(uint64_t clipSerial) = 0; // keyDown, keyUp or keyPress event actions
    virtual FocusTraits focusTraits(uint64_t serial) = 0;

    // Text field variables, relative to the clip that holds the field.
    virtual std::optional<std::string> readVariable(uint64_t clipSerial, const std::string& path) = 0;
    virtual void writeVariable(uint64_t clipSerial, const std::string& path, const std::string& value) = 0;
    // The field's own onChanged, and the listeners' onChanged.
    virtual void textChanged(uint64_t fieldSerial) = 0;
    // The old object's onKillFocus, the new one's onSetFocus, then Selection's
    // listeners (0: nothing had or has the focus).
    virtual void focusChanged(uint64_t oldSerial, uint64_t newSerial) = 0;
    // A link in a text field was clicked: its address as the text gives it.
    virtual void linkClicked(uint64_t fieldSerial, const std::string& url) {
        (void)fieldSerial;
        (void)url;
    }
    // A button now shows another state: what it holds follows.
    virtual void buttonStateChanged(DisplayObject& button) { (void)button; }
};

} // namespace swf::input
