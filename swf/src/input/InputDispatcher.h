#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/InputEvent.h>
#include <swf/geometry/Box.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/input/ButtonActions.h>
#include <swf/input/PointerTracker.h>

#include "ScriptHost.h"

namespace swf::input {

struct Roles;

// Takes the user's input to the movie: picks what the pointer is over, runs
// the button state machine and the buttons' and clips' actions and handlers,
// tells the listeners, moves a dragged clip, edits the focused text field.
// Between frames it keeps buttons' pictures, text fields and their variables
// in step with the stage.
class InputDispatcher {
  public:
    InputDispatcher(DisplayList& root, const Dictionary& dictionary, geometry::GeometryCache& cache,
                    ScriptHost& host, int swfVersion);

    void handle(const InputEvent& event);
    // After a frame ran (and after scripts changed the stage).
    void afterFrame();
    // Bound text fields and their variables agree: a new field gives an unset
    // variable its text, a set variable gives its field its value. Also
    // before a frame's scripts run, so that they see fields placed that frame.
    void syncFields();

    geometry::Point pointer() const { return m_pointer; }
    bool isKeyDown(int keyCode) const { return m_keysDown.count(keyCode) != 0; }
    // Every key and mouse button: on after an odd number of presses the movie
    // saw. FIXME: a lock key already on when the movie starts, or switched
    // while another window had the keyboard, is not known.
    bool isToggled(int keyCode) const { return m_toggled.count(keyCode) != 0; }
    int lastKeyCode() const { return m_lastKeyCode; }
    char32_t lastCharacter() const { return m_lastCharacter; }
    Cursor cursor() const;
    bool wantsKeyboard() const;
    void setMouseHidden(bool hidden);

    // Dragging a clip: it follows the pointer (its registration point on the
    // pointer with lockCenter, else keeping its offset), inside bounds (its
    // parent's twips) when given.
    void startDrag(uint64_t serial, bool lockCenter, std::optional<geometry::Box> bounds);
    void stopDrag();
    uint64_t dragged() const { return m_drag.serial; }
    // The clip under a dragged one, 0 when none; kept for the clip last
    // dragged after its drag ends (scripts read it once they stopped it).
    uint64_t dropTargetOf(uint64_t serial) const { return serial == m_dropSerial ? m_dropTarget : 0; }

    // The object with the keyboard focus (0 when none): a text field, a
    // button or a clip. Focusing what cannot take the focus fails.
    uint64_t focus() const { return m_focus; }
    bool setFocus(uint64_t serial) { return moveFocusTo(serial, FocusBy::Script); }
    // Whether the focus shows its highlight (moved by a script or Tab, and the
    // pointer has not moved since), so Enter or Space presses the focused
    // button or clip.
    bool focusHighlighted() const { return m_focus && m_focusHighlight; }
    // Where the focus draws its highlight (stage twips), when it does: a
    // button or clip focused by Tab or a script, the pointer not moved since,
    // its _focusrect on. Kept up to date by afterFrame().
    std::optional<geometry::Box> focusHighlightBox() const { return m_highlight; }
    // What a copy or cut gave the clipboard since the last call.
    std::optional<std::string> takeClipboardText();

    // An object on stage by its serial: where it is and the clip holding it
    // (0 for the root); a null object when it is not on stage.
    struct Placement {
        DisplayObject* object = nullptr;
        uint64_t parentSerial = 0;
        Matrix parentToStage;
    };
    Placement find(uint64_t serial) { return locate(serial); }
    // For scripts' getBounds and hitTest, by shape as picking sees it. The box
    // of an object (0: the root) with its children in the coordinates of
    // another (0: the stage); nullopt when either is not on stage or the
    // target squashes the plane. Empty when it has nothing to show.
    std::optional<geometry::Box> boundsIn(uint64_t serial, uint64_t targetSerial);
    // Whether an object covers a stage point: by its shapes, or by its box.
    bool covers(uint64_t serial, geometry::Point stage, bool byShape);

    // Grows whenever input changed the picture (a button state, a dragged
    // clip, a text field).
    uint64_t changeCount() const { return m_changes; }

  private:
    using Located = Placement;
    struct Drag {
        uint64_t serial = 0;
        geometry::Point offset;
        std::optional<geometry::Box> bounds;
    };

    Located locate(uint64_t serial);
    Roles askRoles();
    PointerTarget pick();
    uint64_t pickTextField();
    // The link of the text under the pointer, if any, goes to the scripts.
    void followLinkAtPointer();
    void apply(const std::vector<PointerTransition>& transitions);
    void runButtonActions(const Located& button, uint16_t condition, uint8_t keyCode);
    const std::vector<ButtonCondAction>& buttonActions(const CharacterDef& def);
    void pointerMoved(const InputEvent& event);
    void keyDown(const InputEvent& event);
    bool keyPress(uint8_t code); // whether a button's actions ran
    void textInput(char32_t c);
    void textControl(InputEvent::Control control);
    void fieldChanged(uint64_t serial, EditField& field);
    void updateDrag();
    void showButtonStates();
    void updateHighlight();
    std::optional<geometry::Box> highlightBounds(const Located& at);
    // Where a tracked button sits: the same button placed again there (a
    // timeline that removes it and places it again on each loop) is, to the
    // pointer, the same button.
    struct Slot {
        uint64_t parentSerial = 0;
        int64_t depth = 0;
        const CharacterDef* character = nullptr;
    };
    Slot slotOf(uint64_t serial);
    uint64_t placedAgain(const Slot& slot);
    void followPlacedAgain(uint64_t gone, const Slot& slot);
    enum class FocusBy : uint8_t { Script, Pointer, Keyboard };
    bool moveFocus(bool backwards); // false: nowhere else to go
    bool moveFocusTo(uint64_t serial, FocusBy by);
    bool canTakeFocus(DisplayObject& o);
    void makeField(DisplayObject& o);
    std::vector<uint64_t> tabOrder();
    void pressByKey(uint64_t serial);
    // Whether the object with the focus hears onKeyDown and onKeyUp.
    bool focusHearsKeys();
    void rollByFocus(uint64_t serial, bool over);
    // Puts the caret of the field under the pointer (keeping the selection's
    // other end when extending).
    void placeCaret(uint64_t fieldSerial, bool extend);

    DisplayList& m_root;
    const Dictionary& m_dictionary;
    geometry::GeometryCache& m_cache;
    ScriptHost& m_host;
    int m_version;
    PointerTracker m_tracker;
    Slot m_hoverSlot;
    Slot m_pressedSlot;
    geometry::Point m_pointer;
    bool m_pointerSeen = false;
    bool m_mouseHidden = false;
    std::unordered_set<int> m_keysDown;
    std::unordered_set<int> m_toggled;
    int m_lastKeyCode = 0;
    char32_t m_lastCharacter = 0;
    Drag m_drag;
    uint64_t m_dropTarget = 0;
    uint64_t m_dropSerial = 0; // the clip m_dropTarget is for
    uint64_t m_focus = 0;
    uint64_t m_selecting = 0; // the field the pointer selects in while pressed
    bool m_focusHighlight = false;
    std::optional<geometry::Box> m_highlight;
    // Each time the focus takes the highlight anew, and whether it then showed.
    uint64_t m_highlightStarts = 0;
    uint64_t m_highlightDecidedAt = 0;
    bool m_highlightShown = false;
    std::unordered_set<uint64_t> m_freshFields; // made between syncs
    std::string m_clipboard;
    std::optional<std::string> m_clipboardOut;
    bool m_wantsKeys = false;
    uint64_t m_changes = 0;
    std::unordered_map<const CharacterDef*, std::vector<ButtonCondAction>> m_buttonActions;
};

} // namespace swf::input
