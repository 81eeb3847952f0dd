#include "InputDispatcher.h"

#include <algorithm>
#include <functional>

#include <swf/Tag.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/input/EditField.h>
#include <swf/input/KeyCodes.h>
#include <swf/input/TabOrder.h>
#include <swf/text/FieldSetup.h>
#include <swf/text/FontFinder.h>

#include "../avm1/Text.h"

namespace swf::input {

// How each button and clip takes the pointer, asked of the scripts before a
// pick: a script run by a getter may change the stage, which must not happen
// while picking walks it.
struct Roles {
    std::unordered_map<uint64_t, geometry::HitHooks::Role> bySerial;
    // Maps a clip's serial to the serial of the object that stands in as its hit area. A clip has
    // an entry only when it is a pointer target and the host named a nonzero hit area.
    std::unordered_map<uint64_t, uint64_t> hitAreas;
};

namespace {

using geometry::Point;

// Deeper than the timelines themselves may nest: a walk stops there.
constexpr int kMaxNesting = 64;

// An object can be on the stage without a character, so the null test has to come before the tag
// is read.
bool isButton(const DisplayObject& o) {
    return o.character &&
           (o.character->tagCode == TagCode::DefineButton || o.character->tagCode == TagCode::DefineButton2);
}

// Decided by the child list, not by the character's tag, so an object with children but no
// character counts too.
bool isSprite(const DisplayObject& o) {
    return o.children != nullptr;
}

// Gives one element per code point, so the editor's indices count characters and not bytes: a
// two-byte "é" becomes a single element.
std::u32string toU32(const std::string& utf8) {
    auto chars = avm1::decodeUtf8(utf8);
    return std::u32string(chars.begin(), chars.end());
}

std::string toUtf8(const std::u32string& text) {
    return avm1::encodeUtf8(std::vector<uint32_t>(text.begin(), text.end()));
}

// Maps a stage point back into the space whose matrix to the stage is given. With a scale of 2 and
// a shift of 10, stage x 30 becomes (30 - 10) / 2 = 10. Callers pass the parent's matrix, so the
// result is in the parent's space, where the object's own matrix still applies.
Point toLocal(const Matrix& toStage, Point stage) {
    Matrix inverse;
    if (!geometry::invert(toStage, inverse))
        return Point{1e12, 1e12}; // a squashed object covers no point
    return geometry::apply(inverse, stage);
}

// Calls visit(object, parentSerial, parentToStage) for every object on the
// stage, parents before their children (a button's parts among them).
template <typename Visit>
void walk(DisplayList& list, uint64_t parentSerial, const Matrix& toStage, int nesting, Visit& visit) {
    if (nesting > kMaxNesting)
        return;
    for (auto& [depth, object] : list.objects()) {
        visit(object, parentSerial, toStage);
        if (DisplayList* inner = object.children ? object.children.get() : object.buttonParts.get())
            walk(*inner, object.serial, toStage * object.matrix, nesting + 1, visit);
    }
}

// Translates one transition into the clip event bit and the name of the script method that go with
// it. The switch compares the whole value, so a mask with two bits set matches no case and gives 0
// and a null handler.
uint32_t conditionToClipEvent(uint16_t condition, const char*& handler) {
    switch (condition) {
    case ButtonCondition::IdleToOverUp:
        handler = "onRollOver";
        return ClipEvent::RollOver;
    case ButtonCondition::OverUpToIdle:
        handler = "onRollOut";
        return ClipEvent::RollOut;
    case ButtonCondition::OverUpToOverDown:
        handler = "onPress";
        return ClipEvent::Press;
    case ButtonCondition::OverDownToOverUp:
        handler = "onRelease";
        return ClipEvent::Release;
    // Button records can tell these two ways of leaving while pressed apart, but clips and script
    // methods get the same event for both.
    case ButtonCondition::OverDownToOutDown:
    case ButtonCondition::OverDownToIdle:
        handler = "onDragOut";
        return ClipEvent::DragOut;
    case ButtonCondition::OutDownToOverDown:
    case ButtonCondition::IdleToOverDown:
        handler = "onDragOver";
        return ClipEvent::DragOver;
    case ButtonCondition::OutDownToIdle:
        handler = "onReleaseOutside";
        return ClipEvent::ReleaseOutside;
    default:
        handler = nullptr;
        return 0;
    }
}

// The key codes of the mouse buttons, as Key.isDown and Key.isToggled know them.
int mouseButtonKey(InputEvent::Button button) {
    switch (button) {
    case InputEvent::Button::Left:
        return 1;
    case InputEvent::Button::Right:
        return 2;
    case InputEvent::Button::Middle:
        return 4;
    }
    // Reached only by a value outside the three named buttons, which then counts as the left one.
    return 1;
}

// Every key (not the lock keys alone) switches its toggle on each press; a
// held key repeats without switching it again.
void pressKey(std::unordered_set<int>& down, std::unordered_set<int>& toggled, int keyCode) {
    // The held test must come before the key joins down, or a fresh press would look like a
    // repeat. On the first press erase finds nothing and the key is inserted; on the next press
    // after a release erase removes it and returns 1, so it is not inserted again.
    if (!down.count(keyCode) && !toggled.erase(keyCode))
        toggled.insert(keyCode);
    down.insert(keyCode);
}

// Picking for the pointer: buttons and clips with button handlers are taken
// whole, selectable text fields too; other shapes let the pointer through.
class PointerHooks : public geometry::HitHooks {
  public:
    PointerHooks(const Roles& roles, std::function<std::optional<bool>(uint64_t, Point)> hitArea)
        : m_roles(roles), m_hitArea(std::move(hitArea)) {}

    // Answers from the roles gathered beforehand and calls no script, because picking is walking
    // the stage while it asks.
    Role role(const DisplayObject& o) const override {
        if (!o.character)
            return Role::Container;
        if (isButton(o) || isSprite(o)) {
            auto it = m_roles.bySerial.find(o.serial);
            // Made by a script while the roles were asked: a plain one.
            if (it == m_roles.bySerial.end())
                return isButton(o) ? Role::Target : Role::Container;
            return it->second;
        }
        // A field that is neither editable nor selectable falls through to Ignore, so the pointer
        // reaches whatever lies beneath it.
        if (o.editField && (o.editField->editable || o.editField->selectable))
            return Role::Target;
        return Role::Ignore;
    }
    // An empty answer means the object has no hit area of its own choosing, which is different
    // from false, where it has one and the point is outside it.
    std::optional<bool> hitAreaContains(const DisplayObject& o, Point stage) const override {
        auto it = m_roles.hitAreas.find(o.serial);
        if (it == m_roles.hitAreas.end())
            return std::nullopt;
        return m_hitArea(it->second, stage);
    }

  private:
    // Held by reference, so the Roles must outlive the hooks; pick and pickTextField keep both as
    // locals, the roles declared first.
    const Roles& m_roles;
    std::function<std::optional<bool>(uint64_t, Point)> m_hitArea;
};

} // namespace

InputDispatcher::InputDispatcher(DisplayList& root, const Dictionary& dictionary,
                                 geometry::GeometryCache& cache, ScriptHost& host, int swfVersion)
    : m_root(root), m_dictionary(dictionary), m_cache(cache), m_host(host), m_version(swfVersion) {}

// Finds an object by serial with a full walk from the root. Serial 0 stands for the root or for
// nothing and gives an empty result, as does a serial no longer on the stage, so callers test
// object before use. The pointer inside is good only until the stage changes, which is why methods
// locate again after scripts have run.
InputDispatcher::Located InputDispatcher::locate(uint64_t serial) {
    Located found;
    if (serial == 0)
        return found;
    auto visit = [&](DisplayObject& o, uint64_t parent, const Matrix& toStage) {
        // Keeps the first match; the walk itself goes on to the end, since a visitor cannot stop
        // it.
        if (!found.object && o.serial == serial)
            found = Located{&o, parent, toStage};
    };
    walk(m_root, 0, Matrix{}, 0, visit);
    return found;
}

// Measures one object in the coordinate space of another by going through the stage: the object's
// matrix to the stage, then the inverse of the target's. Without scaling, a left edge at stage x
// 100 seen from a target placed at 30 comes out as 70. Serial 0 on either side means the root. The
// result is empty when either object is missing or the target's matrix cannot be inverted.
std::optional<geometry::Box> InputDispatcher::boundsIn(uint64_t serial, uint64_t targetSerial) {
    auto toStage = [this](uint64_t s, Located& at) {
        if (s == 0)
            return std::optional<Matrix>(Matrix{});
        at = locate(s);
        return at.object ? std::optional<Matrix>(at.parentToStage * at.object->matrix) : std::nullopt;
    };
    Located self, target;
    std::optional<Matrix> selfToStage = toStage(serial, self);
    std::optional<Matrix> targetToStage = toStage(targetSerial, target);
    Matrix stageToTarget;
    if (!selfToStage || !targetToStage || !geometry::invert(*targetToStage, stageToTarget))
        return std::nullopt;
    geometry::StageGeometry g(m_dictionary, m_cache);
    const Matrix toTarget = stageToTarget * *selfToStage;
    // An absent object has already returned above, so a null object here can only mean serial 0,
    // and the whole root list is measured.
    return self.object ? g.bounds(*self.object, toTarget) : g.listBounds(m_root, toTarget);
}

bool InputDispatcher::covers(uint64_t serial, Point stage, bool byShape) {
    geometry::StageGeometry g(m_dictionary, m_cache);
    if (!byShape) {
        std::optional<geometry::Box> box = boundsIn(serial, 0);
        return box && !box->empty && stage.x >= box->xMin && stage.x <= box->xMax && stage.y >= box->yMin &&
               stage.y <= box->yMax;
    }
    if (serial == 0)
        return g.listContains(m_root, stage, false);
    Located at = locate(serial);
    if (!at.object || !g.contains(*at.object, toLocal(at.parentToStage, stage), false))
        return false;
    // A clip a script masks is hit only where its mask lets it show.
    if (at.object->maskSerial == 0)
        return true;
    Located mask = locate(at.object->maskSerial);
    return !mask.object || g.contains(*mask.object, toLocal(mask.parentToStage, stage), false);
}

// Works in two passes: the walk only notes serials, and the host is asked once the walk is over,
// so a getter that changes the stage cannot disturb the iteration.
Roles InputDispatcher::askRoles() {
    using Role = geometry::HitHooks::Role;
    std::vector<std::pair<uint64_t, bool>> interactive; // serial, is a button
    auto visit = [&](DisplayObject& o, uint64_t, const Matrix&) {
        if (isButton(o) || isSprite(o))
            interactive.emplace_back(o.serial, isButton(o));
    };
    walk(m_root, 0, Matrix{}, 0, visit);
    Roles roles;
    for (auto [serial, button] : interactive) {
        if (button) {
            // A disabled button is ignored, so the pointer passes through it, while a disabled
            // clip below becomes a plain container whose children can still be hit.
            roles.bySerial[serial] = m_host.enabled(serial) ? Role::Target : Role::Ignore;
            continue;
        }
        // Handlers are checked first, so enabled is not asked of clips that have none.
        bool target = m_host.hasButtonHandlers(serial) && m_host.enabled(serial);
        roles.bySerial[serial] = target ? Role::Target : Role::Container;
        if (uint64_t area = target ? m_host.hitArea(serial) : 0)
            roles.hitAreas[serial] = area;
    }
    return roles;
}

// Finds the button or clip that should hear the pointer, or an empty target when there is none.
// Before the first pointer event m_pointer holds no real position, so nothing is picked at all.
PointerTarget InputDispatcher::pick() {
    if (!m_pointerSeen)
        return {};
    // All roles are settled before topmostAt starts, since the hooks must not call scripts during
    // its walk.
    Roles roles = askRoles();
    auto hitArea = [this](uint64_t serial, Point stage) -> std::optional<bool> {
        Located area = locate(serial);
        // A hit area that has left the stage covers nothing; the clip does not fall back to its
        // own shape.
        if (!area.object)
            return false;
        geometry::StageGeometry g(m_dictionary, m_cache);
        return g.contains(*area.object, toLocal(area.parentToStage, stage), false);
    };
    PointerHooks hooks(roles, hitArea);
    geometry::StageGeometry g(m_dictionary, m_cache);
    geometry::HitPath path = g.topmostAt(m_root, m_pointer, hooks);
    if (path.empty())
        return {};
    // The last entry of the path is the object that was hit, with the objects that contain it
    // before it.
    const DisplayObject* hit = path.back();
    if (hit->editField)
        return {}; // text fields take clicks for focus, not as buttons
    // The serial and the menu flag are read before the host is asked, so hit is not touched again
    // if a script runs and removes the object.
    const uint64_t serial = hit->serial;
    const bool buttonMenu = isButton(*hit) && m_cache.button(*hit->character, m_dictionary).trackAsMenu;
    // A value set by a script wins, even when it is false; the flag from the button's definition
    // counts only when the script set none.
    return PointerTarget{serial, m_host.trackAsMenu(serial).value_or(buttonMenu)};
}

// Returns the selectable field under the pointer, or 0. Buttons and clips that take the pointer
// join the same pick, so one lying above a field hides it.
uint64_t InputDispatcher::pickTextField() {
    Roles roles = askRoles();
    // Always answers as if no clip had a hit area, so this pick goes by the objects' own shapes.
    PointerHooks hooks(roles, [](uint64_t, Point) { return std::nullopt; });
    geometry::StageGeometry g(m_dictionary, m_cache);
    geometry::HitPath path = g.topmostAt(m_root, m_pointer, hooks);
    // A field that cannot be selected takes no focus from the pointer, even
    // an input one.
    if (path.empty() || !path.back()->editField || !path.back()->editField->selectable)
        return 0;
    return path.back()->serial;
}

// Parses a button's records once per definition and shares them among all its placements. The
// records hold spans into the button's action bytes, not copies, so those bytes must live as long
// as this cache.
const std::vector<ButtonCondAction>& InputDispatcher::buttonActions(const CharacterDef& def) {
    auto it = m_buttonActions.find(&def);
    if (it == m_buttonActions.end()) {
        const geometry::Button& button = m_cache.button(def, m_dictionary);
        auto parsed = parseButtonActions(def.tagCode, button.actions);
        // A broken record list runs nothing rather than half of it.
        it = m_buttonActions
                 .emplace(&def, parsed.ok() ? std::move(parsed.value()) : std::vector<ButtonCondAction>{})
                 .first;
    }
    return it->second;
}

// Runs the records that match a transition or a key code; a zero argument matches nothing. The
// conditions are a mask, so a record naming both press and release runs once for each of the two
// transitions.
void InputDispatcher::runButtonActions(const Located& button, uint16_t condition, uint8_t keyCode) {
    // Copy the spans first: the actions may remove the button.
    std::vector<std::span<const uint8_t>> blocks;
    for (const ButtonCondAction& a : buttonActions(*button.object->character))
        if ((condition && (a.conditions & condition)) || (keyCode && a.keyCode == keyCode))
            blocks.push_back(a.actions);
    // Only parentSerial is used from here on, as button.object may be gone after the first block.
    // The code runs on the timeline that holds the button, not on the button itself.
    for (auto code : blocks)
        m_host.runActions(button.parentSerial, code);
}

// Delivers the tracker's transitions in order, then refreshes what the buttons show. Each target
// is looked up anew, because the scripts of an earlier transition may have removed it.
void InputDispatcher::apply(const std::vector<PointerTransition>& transitions) {
    for (const PointerTransition& t : transitions) {
        // A disabled button or clip hears nothing from the pointer (its state
        // still follows it).
        const bool enabled = m_host.enabled(t.serial);
        // Located after enabled has been asked, since that getter may itself change the stage.
        Located target = locate(t.serial);
        if (!target.object) {
            m_tracker.forget(t.serial);
            continue;
        }
        // Counted before the enabled test, because a disabled button still changes state with the
        // pointer.
        ++m_changes;
        if (!enabled)
            continue;
        const char* handler = nullptr;
        uint32_t clipEvent = conditionToClipEvent(t.condition, handler);
        // A button runs its own action records and a clip its clip event; either way the script
        // method follows afterwards.
        if (isButton(*target.object))
            runButtonActions(target, t.condition, 0);
        else if (clipEvent)
            m_host.runClipEvent(t.serial, clipEvent);
        if (handler)
            m_host.callHandler(t.serial, handler);
    }
    // The places are noted while the objects are still on the stage. Once a button is gone its
    // place can no longer be read, and followPlacedAgain needs it to recognise a replacement.
    if (!transitions.empty()) {
        m_hoverSlot = slotOf(m_tracker.hovered());
        m_pressedSlot = slotOf(m_tracker.pressed());
    }
    // Done for an empty list too, so the call from afterFrame gives newly placed buttons their
    // state.
    showButtonStates();
}

// Stores the position and moves the dragged object at once, so the listeners called next already
// see both in their new place.
void InputDispatcher::pointerMoved(const InputEvent& event) {
    m_pointer = Point{static_cast<double>(event.x), static_cast<double>(event.y)};
    m_pointerSeen = true;
    updateDrag();
}

void InputDispatcher::handle(const InputEvent& event) {
    using K = InputEvent::Kind;
    switch (event.kind) {
    case K::MouseMove:
        pointerMoved(event);
        // Movies before version 9 drop the keyboard's highlight as soon as
        // the pointer moves; later ones keep it until a click moves the focus.
        if (m_version < 9)
            m_focusHighlight = false;
        if (m_selecting)
            placeCaret(m_selecting, true);
        m_host.broadcast(Broadcaster::Mouse, "onMouseMove");
        apply(m_tracker.move(pick()));
        break;
    case K::MouseDown:
        pointerMoved(event);
        pressKey(m_keysDown, m_toggled, mouseButtonKey(event.button));
        if (event.button != InputEvent::Button::Left)
            break;
        m_host.broadcast(Broadcaster::Mouse, "onMouseDown");
        {
            uint64_t field = pickTextField();
            if (field || m_focus)
                moveFocusTo(field, FocusBy::Pointer);
            // The focus handlers may have sent the focus elsewhere.
            if (field && m_focus == field) {
                placeCaret(field, false);
                m_selecting = field;
            }
        }
        followLinkAtPointer();
        apply(m_tracker.press(pick()));
        break;
    case K::MouseUp:
        pointerMoved(event);
        m_keysDown.erase(mouseButtonKey(event.button));
        if (event.button != InputEvent::Button::Left)
            break;
        m_selecting = 0;
        m_host.broadcast(Broadcaster::Mouse, "onMouseUp");
        apply(m_tracker.release(pick()));
        break;
    case K::Wheel:
        m_host.broadcast(Broadcaster::Mouse, "onMouseWheel", {static_cast<double>(event.lines)});
        break;
    case K::KeyDown:
        keyDown(event);
        break;
    case K::KeyUp:
        m_keysDown.erase(event.keyCode);
        m_lastKeyCode = event.keyCode;
        m_lastCharacter = event.character;
        if (focusHearsKeys())
            m_host.callHandler(m_focus, "onKeyUp");
        m_host.broadcast(Broadcaster::Key, "onKeyUp");
        break;
    case K::TextInput:
        textInput(event.character);
        break;
    case K::TextControl:
        textControl(event.control);
        break;
    case K::ClipboardText:
        m_clipboard = event.text;
        break;
    case K::FocusIn:
        break;
    case K::FocusOut:
        // Keys released while the movie had no keyboard never come back up.
        m_keysDown.clear();
        // The focus leaves with the keyboard, its highlight rolling out.
        if (m_focus)
            moveFocusTo(0, FocusBy::Keyboard);
        break;
    }
}

// Offers a key in a fixed order: the focused object, the Key listeners, the buttons that ask for
// it, then Tab or the Enter and Space press. The last key and character are stored first, so the
// handlers can read the key they are called for.
void InputDispatcher::keyDown(const InputEvent& event) {
    pressKey(m_keysDown, m_toggled, event.keyCode);
    m_lastKeyCode = event.keyCode;
    m_lastCharacter = event.character;
    // The object with the focus hears its keys before the listeners.
    if (focusHearsKeys())
        m_host.callHandler(m_focus, "onKeyDown");
    m_host.broadcast(Broadcaster::Key, "onKeyDown");
    // A code of 0 means the key is none that a button record can ask for, and keyPress is then
    // skipped.
    uint8_t code = buttonKeyCode(event.keyCode, event.character);
    // Keys typed into a text field are the field's, Tab aside.
    Located field = locate(m_focus);
    bool typing = field.object && field.object->editField && field.object->editField->editable;
    if (typing && event.keyCode != keycode::kTab)
        return;
    // A button asking for the key takes it, Tab included.
    bool taken = !typing && code && keyPress(code);
    // While typing, keyPress is never asked, so taken is false and Tab always tries to leave the
    // field. Shift held down reverses the direction.
    if (event.keyCode == keycode::kTab) {
        if (!taken)
            moveFocus(isKeyDown(keycode::kShift));
        return;
    }
    // Enter and Space press the highlighted object unless a button took them
    // (not when the movie hides the highlight).
    if (!taken && field.object && m_focusHighlight &&
        (event.keyCode == keycode::kEnter || event.keyCode == keycode::kSpace) &&
        m_host.focusTraits(m_focus).focusRect)
        pressByKey(m_focus);
}

// Runs the button records and clip events waiting for a key and tells whether a button took it.
// Clips hear the key either way and do not affect the result.
bool InputDispatcher::keyPress(uint8_t code) {
    // Gather first, by serial: the scripts (even a getter of `enabled`) may
    // change the stage under the walk. Hidden buttons take no keys.
    std::vector<uint64_t> buttons;
    std::vector<uint64_t> clips;
    // Parents are visited before their children, so a hidden clip is already in the set when its
    // children come up, and hiding spreads down through any number of levels.
    std::unordered_set<uint64_t> hidden;
    auto visit = [&](DisplayObject& o, uint64_t parent, const Matrix&) {
        if (!o.visible || hidden.count(parent))
            hidden.insert(o.serial);
        if (isButton(o) && !hidden.count(o.serial))
            buttons.push_back(o.serial);
        else if (isSprite(o) && !o.clipActions.empty())
            clips.push_back(o.serial);
    };
    walk(m_root, 0, Matrix{}, 0, visit);
    // Holds at most one entry, as the loop stops at the first button with a matching record; that
    // button may have several blocks.
    std::vector<std::pair<uint64_t, std::vector<std::span<const uint8_t>>>> work;
    for (uint64_t serial : buttons) {
        if (!m_host.enabled(serial))
            continue;
        // Looked up after enabled was asked, which may have removed the button; a missing one
        // passes its turn to the next.
        Located b = locate(serial);
        if (!b.object)
            continue;
        std::vector<std::span<const uint8_t>> blocks;
        for (const ButtonCondAction& a : buttonActions(*b.object->character))
            if (a.keyCode == code)
                blocks.push_back(a.actions);
        // A key press goes to one button only: the first that asks for it.
        if (!blocks.empty()) {
            work.emplace_back(b.parentSerial, std::move(blocks));
            break;
        }
    }
    // Nothing runs until the search is over, so the actions cannot influence which button was
    // chosen.
    for (auto& [parent, blocks] : work)
        for (auto block : blocks)
            m_host.runActions(parent, block);
    for (uint64_t clip : clips)
        m_host.runClipEvent(clip, ClipEvent::KeyPress, code);
    return !work.empty();
}

// Types one character into the focused field. Without an editable field in focus the character is
// dropped, and an edit the editor turns down is not reported as a change.
void InputDispatcher::textInput(char32_t c) {
    Located located = locate(m_focus);
    if (!located.object || !located.object->editField || !located.object->editField->editable)
        return;
    EditField& field = *located.object->editField;
    if (field.editor.type(c))
        fieldChanged(m_focus, field);
}

// Carries out an editing command on the focused field. Copying, selecting and moving the caret
// work in a read-only field as well; the commands that alter text require editable.
void InputDispatcher::textControl(InputEvent::Control control) {
    using C = InputEvent::Control;
    using M = TextEditor::Move;
    Located located = locate(m_focus);
    if (!located.object || !located.object->editField)
        return;
    uint64_t serial = m_focus;
    EditField& field = *located.object->editField;
    TextEditor& e = field.editor;
    bool changed = false;
    // A caret move alters the picture but not the text, so it counts its own change and must not
    // reach fieldChanged, which would write the variable and report new text.
    auto move = [&](M how, bool extend) {
        e.move(how, extend);
        ++field.revision;
        ++m_changes;
    };
    switch (control) {
    case C::Copy:
        // A password field never gives up its text by copying, and without a selection the text
        // already waiting for the clipboard is kept.
        if (!field.editor.password() && e.hasSelection())
            m_clipboardOut = toUtf8(e.copy());
        break;
    case C::Cut:
        if (field.editable) {
            // cut reports through changed whether it removed something; if not, the outgoing
            // clipboard text stays as it was.
            std::u32string taken = e.cut(changed);
            if (changed)
                m_clipboardOut = toUtf8(taken);
        }
        break;
    case C::Paste:
        if (field.editable)
            changed = e.insert(toU32(m_clipboard));
        break;
    case C::SelectAll:
        e.selectAll();
        ++field.revision;
        ++m_changes;
        break;
    case C::Backspace:
        // The editable test comes first, so the editor of a read-only field is never called.
        changed = field.editable && e.backspace();
        break;
    case C::Delete:
        changed = field.editable && e.deleteForward();
        break;
    case C::Enter:
        changed = field.editable && e.type(TextEditor::kNewline);
        break;
    case C::MoveLeft:
        move(M::Left, false);
        break;
    case C::MoveRight:
        move(M::Right, false);
        break;
    case C::MoveLeftWord:
        move(M::WordLeft, false);
        break;
    case C::MoveRightWord:
        move(M::WordRight, false);
        break;
    case C::MoveLeftLine:
    case C::MoveUp:
        move(M::LineStart, false);
        break;
    case C::MoveRightLine:
    case C::MoveDown:
        move(M::LineEnd, false);
        break;
    case C::SelectLeft:
        move(M::Left, true);
        break;
    case C::SelectRight:
        move(M::Right, true);
        break;
    case C::SelectLeftWord:
        move(M::WordLeft, true);
        break;
    case C::SelectRightWord:
        move(M::WordRight, true);
        break;
    case C::SelectLeftLine:
        move(M::LineStart, true);
        break;
    case C::SelectRightLine:
        move(M::LineEnd, true);
        break;
    }
    if (changed)
        fieldChanged(serial, field);
}

// Reports an edit made by the user. The variable is written before textChanged is sent, so a
// handler that reads it finds the new text. The variable belongs to the field's parent, hence the
// lookup.
void InputDispatcher::fieldChanged(uint64_t serial, EditField& field) {
    ++field.revision;
    ++m_changes;
    if (!field.variable.empty()) {
        Located located = locate(serial);
        m_host.writeVariable(located.parentSerial, field.variable, toUtf8(field.editor.text()));
    }
    m_host.textChanged(serial);
}

std::optional<std::string> InputDispatcher::takeClipboardText() {
    auto out = std::move(m_clipboardOut);
    // Moving from an optional leaves it engaged, so without this reset a second call would return
    // a leftover string and not an empty result.
    m_clipboardOut.reset();
    return out;
}

// Gives a placed text object its editing state, built from its definition, and marks it as new so
// that syncFields lets it supply the first value of its variable.
void InputDispatcher::makeField(DisplayObject& o) {
    const geometry::EditText& def = m_cache.editText(*o.character);
    auto field = text::makeEditField(def, text::FontFinder(m_dictionary, m_cache).fontOf(def.fontId));
    o.editField = std::move(field);
    // Its variable is settled at the next sync, as for any new field.
    m_freshFields.insert(o.serial);
}

// Decides whether the pointer or a script may focus an object. It can change the object, since a
// text object that has no edit field yet gets one here.
bool InputDispatcher::canTakeFocus(DisplayObject& o) {
    // A field placed this frame is focusable before the frame ends.
    if (!o.editField && o.character && o.character->tagCode == TagCode::DefineEditText)
        makeField(o);
    // Any field takes the focus from a script; the pointer and Tab choose
    // only selectable and input ones.
    if (o.editField)
        return true;
    if (isButton(o))
        return true;
    if (!isSprite(o))
        return false;
    // tabEnabled puts a clip in Tab's order but lets no script focus it.
    return m_host.focusTraits(o.serial).focusEnabled || m_host.hasButtonHandlers(o.serial);
}

bool InputDispatcher::moveFocusTo(uint64_t serial, FocusBy by) {
    Located target = locate(serial);
    // Tab's order has already chosen what may take the focus.
    if (serial && (!target.object || (by != FocusBy::Keyboard && !canTakeFocus(*target.object))))
        return false;
    if (serial == m_focus) {
        // A script focusing the focused object again selects a field's text
        // again, and rolls another object's highlight out and over again.
        if (by == FocusBy::Script && target.object && target.object->editField) {
            target.object->editField->editor.selectAll();
            ++target.object->editField->revision;
        } else if (by == FocusBy::Script && m_focusHighlight && serial) {
            m_host.setDeferred(true);
            rollByFocus(serial, false);
            rollByFocus(serial, true);
            m_host.setDeferred(false);
        }
        m_focusHighlight = by != FocusBy::Pointer;
        ++m_highlightStarts;
        return true;
    }
    Located old = locate(m_focus);
    if (old.object && old.object->editField) {
        old.object->editField->focused = false;
        ++old.object->editField->revision;
    }
    uint64_t before = m_focus;
    // Tab and scripts roll the pointer's highlight from the old object to the
    // new one; a script's rolls wait for the script to end.
    m_host.setDeferred(by == FocusBy::Script);
    if (by != FocusBy::Pointer && m_focusHighlight && before)
        rollByFocus(before, false);
    if (by != FocusBy::Pointer && serial)
        rollByFocus(serial, true);
    m_host.setDeferred(false);
    m_focus = serial;
    m_focusHighlight = by != FocusBy::Pointer;
    ++m_highlightStarts;
    ++m_changes;
    m_host.focusChanged(before, serial);
    // A field starts editing once the handlers have heard of it (they see no
    // selection yet), unless they sent the focus elsewhere.
    target = locate(serial);
    if (m_focus == serial && target.object && target.object->editField) {
        EditField& field = *target.object->editField;
        field.focused = true;
        // Focused by a script or Tab its text is selected whole; a click
        // then places the caret under the pointer.
        if (by == FocusBy::Pointer)
            field.editor.move(TextEditor::Move::End, false);
        else
            field.editor.selectAll();
        ++field.revision;
    }
    return true;
}

void InputDispatcher::followLinkAtPointer() {
    // Any text field takes the pointer here, selectable or not; what lies
    // above it hides its links.
    class LinkHooks : public geometry::HitHooks {
      public:
        Role role(const DisplayObject& o) const override {
            return o.editField ? Role::Target : HitHooks::role(o);
        }
    } hooks;
    geometry::StageGeometry g(m_dictionary, m_cache);
    geometry::HitPath path = g.topmostAt(m_root, m_pointer, hooks);
    if (path.empty() || !path.back()->editField)
        return;
    const uint64_t serial = path.back()->serial;
    Located at = locate(serial);
    Matrix toLocal;
    if (!at.object || !at.object->editField ||
        !geometry::invert(at.parentToStage * at.object->matrix, toLocal))
        return;
    const EditField& field = *at.object->editField;
    text::FontFinder fonts(m_dictionary, m_cache);
    const text::TextLayout layout = text::layoutField(
        field.editor.text(), field.text, field.editor.password(), fonts.forField(field.text, false));
    const Point p = geometry::apply(toLocal, m_pointer);
    std::optional<size_t> index = text::charUnder(layout, field.text, p.x, p.y);
    if (!index || *index >= field.text.formats.size())
        return;
    const std::string url = field.text.formats.at(*index).url.value_or("");
    if (!url.empty())
        m_host.linkClicked(serial, url);
}

// Puts the caret at the character under the pointer. With extend the anchor stays: anchor 2 and a
// drag to character 7 select from 2 to 7, while a plain click there sets both to 7.
void InputDispatcher::placeCaret(uint64_t fieldSerial, bool extend) {
    Located at = locate(fieldSerial);
    Matrix toLocal;
    // This matrix includes the field's own, so the point ends up in the space of the text. If the
    // field is gone or squashed flat, the selecting drag ends.
    if (!at.object || !at.object->editField ||
        !geometry::invert(at.parentToStage * at.object->matrix, toLocal)) {
        m_selecting = 0;
        return;
    }
    EditField& field = *at.object->editField;
    text::FontFinder fonts(m_dictionary, m_cache);
    // Laid out with the same masking as a password field uses, so the index matches the characters
    // the user sees.
    const text::TextLayout layout = text::layoutField(
        field.editor.text(), field.text, field.editor.password(), fonts.forField(field.text, false));
    const Point p = geometry::apply(toLocal, m_pointer);
    const size_t index = text::charIndexAt(layout, field.text, p.x, p.y);
    const size_t anchor = extend ? field.editor.anchor() : index;
    // Moving within the same character changes nothing and must not raise the revision.
    if (field.editor.anchor() == anchor && field.editor.caret() == index)
        return;
    field.editor.setSelection(anchor, index);
    ++field.revision;
    ++m_changes;
}

// Lists the objects Tab can reach, in order. Positions are measured during the walk, and the host
// is asked about each object only afterwards, when a getter can no longer upset the iteration.
std::vector<uint64_t> InputDispatcher::tabOrder() {
    // Gathered by serial first: the scripts' getters run while asking.
    struct Seen {
        uint64_t serial;
        Point topLeft;
    };
    std::vector<Seen> seen;
    // Recurses by itself because walk cannot leave out a subtree, and an invisible object must
    // hide all its children from Tab.
    std::function<void(DisplayList&, const Matrix&, int)> gather = [&](DisplayList& list,
                                                                       const Matrix& toStage, int nesting) {
        if (nesting > kMaxNesting)
            return;
        geometry::StageGeometry g(m_dictionary, m_cache);
        for (auto& [depth, o] : list.objects()) {
            if (!o.visible)
                continue;
            if (isButton(o) || isSprite(o) || (o.editField && o.editField->editable)) {
                geometry::Box box = g.bounds(o, toStage * o.matrix);
                // An object with nothing drawn has no box, so its origin on the stage serves as
                // its position.
                Point at =
                    !box.empty ? Point{box.xMin, box.yMin} : geometry::apply(toStage * o.matrix, Point{0, 0});
                seen.push_back({o.serial, at});
            }
            if (o.children)
                gather(*o.children, toStage * o.matrix, nesting + 1);
        }
    };
    // The root's tabChildren counts as any clip's.
    if (!m_host.focusTraits(0).tabChildren)
        return {};
    gather(m_root, Matrix{}, 0);
    std::vector<TabCandidate> candidates;
    std::unordered_set<uint64_t> skipped; // clips whose children Tab skips
    for (const Seen& s : seen) {
        Located at = locate(s.serial);
        // Parents come before children in seen, so skipping passes down. If A has tabChildren off,
        // its child B is skipped for its parent and added to the set, and then B's child C is
        // skipped in turn.
        if (!at.object || skipped.count(at.parentSerial)) {
            skipped.insert(s.serial);
            continue;
        }
        FocusTraits traits = m_host.focusTraits(s.serial);
        // Affects only what is inside: the clip itself can still become a candidate below.
        if (!traits.tabChildren)
            skipped.insert(s.serial);
        // A clip is in the order by default when it acts as a button or a
        // script gave it a place in a custom order.
        bool byDefault = at.object->editField || isButton(*at.object) || traits.tabIndex ||
                         m_host.hasButtonHandlers(s.serial);
        // A tabEnabled set by a script overrides the default both ways; the default counts only
        // when it was left unset.
        if (!traits.tabEnabled.value_or(byDefault))
            continue;
        if (isButton(*at.object) && !m_host.enabled(s.serial))
            continue;
        candidates.push_back(TabCandidate{s.serial, traits.tabIndex, s.topLeft.x, s.topLeft.y});
    }
    // The qualifier is needed, as a plain tabOrder would name this method and not the free
    // function that sorts the candidates.
    return input::tabOrder(std::move(candidates));
}

bool InputDispatcher::focusHearsKeys() {
    // Only while its highlight shows: moving the pointer takes the keys away.
    if (!m_focus || !m_focusHighlight)
        return false;
    Located at = locate(m_focus);
    // A focused field is left out here; its typing arrives through TextInput and TextControl
    // events.
    return at.object && !at.object->editField;
}

// Returns false and leaves the focus alone when the order offers no next object or only the one
// already focused.
bool InputDispatcher::moveFocus(bool backwards) {
    uint64_t next = nextInTabOrder(tabOrder(), m_focus, backwards);
    if (!next || next == m_focus)
        return false;
    moveFocusTo(next, FocusBy::Keyboard);
    return true;
}

// Sends an object the same roll events the pointer would, without telling m_tracker, so the
// pointer's own hover and press state stays as it is. Text fields get none.
void InputDispatcher::rollByFocus(uint64_t serial, bool over) {
    Located target = locate(serial);
    if (!target.object || target.object->editField)
        return;
    uint16_t condition = over ? ButtonCondition::IdleToOverUp : ButtonCondition::OverUpToIdle;
    if (isButton(*target.object))
        runButtonActions(target, condition, 0);
    else
        m_host.runClipEvent(serial, over ? ClipEvent::RollOver : ClipEvent::RollOut);
    m_host.callHandler(serial, over ? "onRollOver" : "onRollOut");
}

void InputDispatcher::pressByKey(uint64_t serial) {
    // A press and a release at once, as a click on the object would give.
    for (uint16_t condition : {ButtonCondition::OverUpToOverDown, ButtonCondition::OverDownToOverUp}) {
        // Looked up and checked again for each half: if the press removes or disables the object,
        // the release is not sent.
        Located target = locate(serial);
        if (!target.object || target.object->editField || !m_host.enabled(serial))
            return;
        const char* handler = nullptr;
        uint32_t clipEvent = conditionToClipEvent(condition, handler);
        if (isButton(*target.object))
            runButtonActions(target, condition, 0);
        else
            m_host.runClipEvent(serial, clipEvent);
        m_host.callHandler(serial, handler);
        ++m_changes;
    }
}

// Begins a drag, replacing any that was running; an unknown serial leaves the current one alone.
void InputDispatcher::startDrag(uint64_t serial, bool lockCenter, std::optional<geometry::Box> bounds) {
    Located target = locate(serial);
    if (!target.object)
        return;
    m_drag = Drag{serial, {}, bounds};
    m_dropSerial = serial;
    m_dropTarget = 0;
    // The offset keeps the grabbed spot under the pointer. With the object at x 100 and the
    // pointer at 110 it is -10, so a pointer at 150 later puts the object at 140. With lockCenter
    // it stays zero and the object's origin jumps to the pointer.
    if (!lockCenter) {
        Point p = toLocal(target.parentToStage, m_pointer);
        m_drag.offset = Point{target.object->matrix.tx - p.x, target.object->matrix.ty - p.y};
    }
    updateDrag();
}

// Leaves m_dropSerial and m_dropTarget as they are, so the last drop target can still be known
// after the drag has ended.
void InputDispatcher::stopDrag() {
    m_drag = Drag{};
}

// Moves the dragged object to the pointer and works out what it is over. It runs on pointer events
// and after each frame too, since the stage can move under a still pointer.
void InputDispatcher::updateDrag() {
    if (!m_drag.serial)
        return;
    Located target = locate(m_drag.serial);
    if (!target.object) {
        m_drag = Drag{};
        return;
    }
    // Worked out in the parent's space, where the object's tx and ty live, so a moved or scaled
    // parent does not throw the drag off.
    Point p = toLocal(target.parentToStage, m_pointer);
    double x = p.x + m_drag.offset.x;
    double y = p.y + m_drag.offset.y;
    if (m_drag.bounds && !m_drag.bounds->empty) {
        // std::clamp requires its low limit not to exceed the high one, which the inner max
        // ensures. Limits of 0 to 200 turn 230 into 200; reversed limits of 50 and 20 become 50
        // and 50, fixing x at 50.
        x = std::clamp(x, m_drag.bounds->xMin, std::max(m_drag.bounds->xMin, m_drag.bounds->xMax));
        y = std::clamp(y, m_drag.bounds->yMin, std::max(m_drag.bounds->yMin, m_drag.bounds->yMax));
    }
    // Counts a change only when the object really moves, so a resting drag causes none after each
    // frame.
    if (x != target.object->matrix.tx || y != target.object->matrix.ty) {
        target.object->matrix.tx = x;
        target.object->matrix.ty = y;
        ++m_changes;
    }
    // The drop target: the innermost clip under the pointer other than the dragged one.
    class DropHooks : public geometry::HitHooks {
      public:
        explicit DropHooks(uint64_t dragged) : m_dragged(dragged) {}
        Role role(const DisplayObject& o) const override {
            // The dragged object lies under the pointer itself and would otherwise hide what is
            // beneath it.
            if (o.serial == m_dragged)
                return Role::Ignore;
            return o.children ? Role::Container : Role::Target;
        }

      private:
        uint64_t m_dragged;
    };
    geometry::StageGeometry g(m_dictionary, m_cache);
    geometry::HitPath path = g.topmostAt(m_root, m_pointer, DropHooks(m_drag.serial));
    m_dropTarget = 0;
    // Goes from the hit object outwards to the nearest one with children, so hitting a shape names
    // the clip that holds it. A shape lying directly on the root leaves the target at 0.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->children) {
            m_dropTarget = (*it)->serial;
            break;
        }
}

void InputDispatcher::setMouseHidden(bool hidden) {
    m_mouseHidden = hidden;
}

Cursor InputDispatcher::cursor() const {
    if (m_mouseHidden)
        return Cursor::Hidden;
    // Picking needs the non-const methods, because asking for the roles goes through the host and
    // the caches.
    auto* self = const_cast<InputDispatcher*>(this);
    // While the button is held the pressed object decides the cursor, even if the pointer has
    // moved off it.
    uint64_t over = m_tracker.buttonDown() ? m_tracker.pressed() : m_tracker.hovered();
    if (over && m_host.enabled(over) && m_host.useHandCursor(over))
        return Cursor::Hand;
    // The field pick is made only when no button or clip is involved, which spares asking every
    // role each time.
    if (!over && m_pointerSeen) {
        Located field = self->locate(self->pickTextField());
        if (field.object && field.object->editField && field.object->editField->selectable)
            return Cursor::IBeam;
    }
    return Cursor::Arrow;
}

// Returns the answer syncFields last worked out, so a change shows up only after the next
// afterFrame.
bool InputDispatcher::wantsKeyboard() const {
    return m_wantsKeys;
}

void InputDispatcher::showButtonStates() {
    auto visit = [&](DisplayObject& o, uint64_t, const Matrix&) {
        if (!isButton(o))
            return;
        uint8_t state = 0x01;
        switch (m_tracker.stateOf(o.serial)) {
        case ButtonState::Up:
            state = 0x01;
            break;
        case ButtonState::Over:
            state = 0x02;
            break;
        case ButtonState::Down:
            state = 0x04;
            break;
        }
        if (o.buttonState != state) {
            o.buttonState = state;
            m_host.buttonStateChanged(o);
            ++m_changes;
        }
    };
    walk(m_root, 0, Matrix{}, 0, visit);
}

// Brings text fields and their variables into agreement and works out whether the movie wants the
// keyboard. The walk creates missing fields and notes serials; variables are read and written
// afterwards, when scripts may run.
void InputDispatcher::syncFields() {
    struct Bound {
        uint64_t serial;
        uint64_t parent;
    };
    std::vector<Bound> bound;
    std::vector<Bound> created;
    std::vector<uint64_t> withEvents; // clips with event actions, asked after the walk
    bool wants = false;
    auto visit = [&](DisplayObject& o, uint64_t parent, const Matrix&) {
        if (isButton(o)) {
            // One record with a key code on any button is enough for the movie to want the
            // keyboard.
            for (const ButtonCondAction& a : buttonActions(*o.character))
                wants = wants || a.keyCode != 0;
            return;
        }
        if (!o.clipActions.empty())
            withEvents.push_back(o.serial);
        if (!o.character || o.character->tagCode != TagCode::DefineEditText)
            return;
        if (!o.editField)
            makeField(o);
        // erase comes first on purpose: it uses up the new mark even for a field that has no
        // variable.
        if (m_freshFields.erase(o.serial) && !o.editField->variable.empty())
            created.push_back({o.serial, parent});
        if (!o.editField->variable.empty())
            bound.push_back({o.serial, parent});
    };
    walk(m_root, 0, Matrix{}, 0, visit);
    m_freshFields.clear(); // those left were removed before they were seen
    // A new field gives an unset variable its text; a set one wins over the field.
    for (const Bound& b : bound) {
        // Looked up again for each field, since reading or writing an earlier variable may have
        // changed the stage.
        Located l = locate(b.serial);
        if (!l.object || !l.object->editField)
            continue;
        EditField& field = *l.object->editField;
        auto value = m_host.readVariable(b.parent, field.variable);
        bool isNew =
            std::any_of(created.begin(), created.end(), [&](const Bound& c) { return c.serial == b.serial; });
        // A new field with the text "Hi" and an unset variable writes "Hi" to it; if the variable
        // already holds "Bye", the code below puts "Bye" into the field. An older field leaves an
        // unset variable alone.
        if (!value) {
            if (isNew && !field.editor.text().empty())
                m_host.writeVariable(b.parent, field.variable, toUtf8(field.editor.text()));
            continue;
        }
        std::u32string text = toU32(*value);
        // Compared with the markup last applied and not with the field's text, which has lost its
        // tags and would differ on every sync.
        if (field.text.html && *value != field.boundHtml) {
            // An HTML field's variable holds markup: its text is what the markup reads as.
            field.boundHtml = *value;
            text::setFieldHtml(field, *value, {}, m_version);
            ++m_changes;
        } else if (!field.text.html && text != field.editor.text()) {
            // Sets the text directly and not through fieldChanged, so the value is not written
            // back and no text change is reported.
            text::setFieldText(field, text);
            ++field.revision;
            ++m_changes;
        }
    }
    Located focused = locate(m_focus);
    if (focused.object && focused.object->editField && focused.object->editField->editable)
        wants = true;
    // Only key events make a clip want the keyboard.
    for (size_t i = 0; i < withEvents.size() && !wants; ++i)
        wants = m_host.hasKeyEvents(withEvents[i]);
    // Key listeners count even when no field, button or clip asks for keys.
    m_wantsKeys = wants || m_host.hasKeyListeners();
}

// Settles the input state after the stage has advanced. Serials that are gone are replaced or
// dropped before the pick uses the tracker, and the highlight comes last, so that its box reflects
// the fields, scripts and drag handled before it.
void InputDispatcher::afterFrame() {
    // A focused object that left the stage simply loses the focus; no roll or focus event is sent.
    if (m_focus && !locate(m_focus).object)
        m_focus = 0;
    followPlacedAgain(m_tracker.hovered(), m_hoverSlot);
    followPlacedAgain(m_tracker.pressed(), m_pressedSlot);
    syncFields();
    // Something may have moved under a still pointer. A disabled button
    // keeps a still pointer, so enabling it again rolls nothing over.
    const bool held = m_tracker.buttonDown() || (m_tracker.hovered() && !m_host.enabled(m_tracker.hovered()));
    // While held no pick is made, but apply still runs with an empty list to refresh the button
    // states.
    apply(held ? std::vector<PointerTransition>{} : m_tracker.move(pick()));
    updateDrag();
    updateHighlight();
}

// Describes where a button sits by parent, depth and character. Anything else gives an empty slot,
// whose null character tells followPlacedAgain not to look for a replacement.
InputDispatcher::Slot InputDispatcher::slotOf(uint64_t serial) {
    Located at = locate(serial);
    if (!at.object || !isButton(*at.object))
        return {};
    return {at.parentSerial, at.object->depth, at.object->character};
}

// Finds the object now filling a slot, or 0. All three parts must match, so another character at
// the same depth is not mistaken for the old button.
uint64_t InputDispatcher::placedAgain(const Slot& slot) {
    uint64_t found = 0;
    auto visit = [&](DisplayObject& o, uint64_t parentSerial, const Matrix&) {
        if (!found && parentSerial == slot.parentSerial && o.depth == slot.depth &&
            o.character == slot.character)
            found = o.serial;
    };
    walk(m_root, 0, Matrix{}, 0, visit);
    return found;
}

// Keeps hover and press alive when a timeline removes a button and places it again under a new
// serial. Without a match the tracker forgets the old one. An object still on the stage is left
// alone.
void InputDispatcher::followPlacedAgain(uint64_t gone, const Slot& slot) {
    if (!gone || locate(gone).object)
        return;
    uint64_t again = slot.character ? placedAgain(slot) : 0;
    if (again)
        m_tracker.replace(gone, again);
    else
        m_tracker.forget(gone);
}

// A button's highlight frames its hit area, whichever state it shows.
std::optional<geometry::Box> InputDispatcher::highlightBounds(const Located& at) {
    geometry::StageGeometry g(m_dictionary, m_cache);
    return g.hitBounds(*at.object, at.parentToStage * at.object->matrix);
}

void InputDispatcher::updateHighlight() {
    std::optional<geometry::Box> box;
    if (m_focus && m_focusHighlight) {
        // Whether it shows is settled once the focus arrives (after that
        // frame's scripts); its box follows the object from then on.
        if (m_highlightDecidedAt != m_highlightStarts) {
            m_highlightDecidedAt = m_highlightStarts;
            m_highlightShown = m_host.focusTraits(m_focus).focusRect;
        }
        Located at = locate(m_focus);
        if (at.object && !at.object->editField && m_highlightShown)
            box = highlightBounds(at);
    }
    if (box && box->empty)
        box.reset();
    const bool same = box.has_value() == m_highlight.has_value() &&
                      (!box || (box->xMin == m_highlight->xMin && box->yMin == m_highlight->yMin &&
                                box->xMax == m_highlight->xMax && box->yMax == m_highlight->yMax));
    if (!same) {
        m_highlight = box;
        ++m_changes;
    }
}

} // namespace swf::input
