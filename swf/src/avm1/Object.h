#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
struct ScriptFunction;

// Property attribute bits, as ASSetPropFlags numbers them. The higher bits
// hide a property from movies of some SWF versions.
namespace PropFlag {
inline constexpr uint16_t DontEnum = 1;
inline constexpr uint16_t DontDelete = 2;
inline constexpr uint16_t ReadOnly = 4;
inline constexpr uint16_t HiddenBelow6 = 128;
inline constexpr uint16_t HiddenIn6 = 256;
inline constexpr uint16_t HiddenBelow7 = 1024;
inline constexpr uint16_t HiddenBelow8 = 4096;
inline constexpr uint16_t HiddenBelow9 = 8192;
inline constexpr uint16_t HiddenBelow10 = 16384;
inline constexpr uint16_t All = DontEnum | DontDelete | ReadOnly | HiddenBelow6 | HiddenIn6 | HiddenBelow7 |
                                HiddenBelow8 | HiddenBelow9 | HiddenBelow10;

// Whether a slot with these flags exists for a movie of this version.
inline bool visibleTo(uint16_t flags, int version) {
    return !((flags & HiddenBelow6 && version < 6) || (flags & HiddenIn6 && version == 6) ||
             (flags & HiddenBelow7 && version < 7) || (flags & HiddenBelow8 && version < 8) ||
             (flags & HiddenBelow9 && version < 9) || (flags & HiddenBelow10 && version < 10));
}
} // namespace PropFlag

// A built-in function: self is `this` (null when there is none).
using NativeFunction = Value (*)(Interpreter&, Object* self, std::vector<Value>& args);

class Object;

// What a built-in class keeps beside an object's slots (a sound's channel, a
// text field's format). Objects it refers to are reported to the collector.
class HostData {
  public:
    virtual ~HostData() = default;
    virtual void visitReferences(const std::function<void(Object*)>& visit) const { (void)visit; }
    // False for the state of a class the player builds as a script would
    // (a Color, a NetStream): such an object can still be made something else.
    virtual bool backsNatively() const { return true; }
};

enum class ObjectKind : uint8_t { Plain, Function, Array, String, Number, Boolean, Date, Clip, Super };

// A script object: named slots in creation order, a prototype link and what
// its kind carries. Names compare without case for movies before version 7.
class Object {
  public:
    struct Slot {
        std::string name;
        Value value;
        uint16_t flags = 0;
        Object* getter = nullptr; // addProperty
        Object* setter = nullptr;
        uint16_t busy = 0; // its getter or setter is running
    };

    Object(ObjectKind kind, Object* proto, bool caseSensitive)
        : m_kind(kind), m_proto(proto), m_caseSensitive(caseSensitive) {}

    ObjectKind kind() const { return m_kind; }
    void setKind(ObjectKind kind) { m_kind = kind; }
    bool isFunction() const { return m_kind == ObjectKind::Function; }
    bool isClip() const { return m_kind == ObjectKind::Clip; }
    Object* proto() const { return m_proto; }
    void setProto(Object* proto) {
        m_proto = proto;
        m_protoValue.reset();
    }
    // __proto__ is a member of its own: it reads as the prototype, or as
    // the plain value a script stored there (which links to nothing).
    bool isProtoName(std::string_view name) const { return sameName(name, "__proto__"); }
    Value protoValue() const;
    void setProtoValue(Value value);
    // __proto__'s attributes, as ASSetPropFlags reads and writes them.
    uint16_t protoFlags = PropFlag::DontEnum | PropFlag::DontDelete;

    Slot* findOwn(std::string_view name);
    const std::vector<Slot>& slots() const { return m_slots; }
    // Creates or overwrites a slot; an existing slot keeps its flags.
    Slot& put(std::string_view name, Value value);
    // Creates or overwrites a slot with the given flags.
    Slot& define(std::string_view name, Value value, uint16_t flags);
    // False when the slot is missing or may not be deleted.
    bool remove(std::string_view name);
    // Removes every slot that may be deleted and whose name the test accepts,
    // in one pass (element loops would be quadratic one by one).
    template <typename Test> void removeNamed(Test test) {
        std::erase_if(m_slots,
                      [&](const Slot& s) { return !(s.flags & PropFlag::DontDelete) && test(s.name); });
        reindex();
    }
    bool sameName(std::string_view a, std::string_view b) const;
    // The name as this object compares it: case folded below SWF 7.
    std::string foldedName(std::string_view name) const { return key(name); }

    // Arrays: the length that the "length" slot shows. Movies see it as a
    // signed 32-bit number: it wraps past 2^31 - 1 and may be negative.
    int32_t length = 0;
    // Arrays: how many elements loops over the array visit (none when negative).
    uint32_t elementCount() const { return length > 0 ? static_cast<uint32_t>(length) : 0; }
    // Boxed primitives and dates.
    Value primitive;
    // Functions.
    std::shared_ptr<const ScriptFunction> script;
    NativeFunction native = nullptr;
    int nativeTag = 0;
    // Clips: identity of the display object (0 = the root) and where it was.
    uint64_t clipSerial = 0;
    Object* clipParent = nullptr;
    int32_t clipDepth = 0;
    std::string clipName;
    // The name it was made with: once it is gone, a reference to it finds
    // the clip now at the path of that name, whatever it was renamed to.
    std::string clipBirthName;
    // Clips, buttons and text fields: their own _focusrect (unset: the movie's).
    std::optional<bool> focusRect;
    // Clips: _lockroot, whether a loaded movie's root is _root for its code.
    bool lockRoot = false;
    // Clips and buttons: the tabIndex a script gave them.
    std::optional<int32_t> tabIndex;
    // `super`: the object a method runs on and the prototype that holds it.
    Object* superThis = nullptr;
    Object* superHome = nullptr;
    // watch(): a function that sees each value set on a name and gives the
    // value stored instead; it does not see the sets it makes itself.
    struct Watcher {
        std::string name;
        Object* callback = nullptr;
        Value userData;
        int depth = 0; // how many of its calls are running
        bool running() const { return depth > 0; }
    };
    std::vector<Watcher> watchers;
    Watcher* findWatcher(std::string_view name) {
        for (Watcher& w : watchers)
            if (sameName(w.name, name))
                return &w;
        return nullptr;
    }
    // The prototypes of the interfaces a constructor's prototype declares
    // (implements), taken when it declared them: null for one that had none
    // a class could be. A class that has declared some declares no more.
    std::vector<Object*> interfaces;
    // A built-in class's own state; its class checks the type before use.
    std::unique_ptr<HostData> host;
    // Made by a built-in class that backs it natively though it keeps no
    // state here; such an object cannot be made a date or the like.
    bool nativeBacked = false;
    // __proto__ cannot be written at all, whatever its attributes say.
    bool protoFixed = false;
    bool hasNativeBacking() const {
        return m_kind != ObjectKind::Plain || nativeBacked || clipSerial != 0 ||
               (host && host->backsNatively());
    }

    bool marked = false;

  private:
    std::string key(std::string_view name) const;
    void reindex();

    ObjectKind m_kind;
    Object* m_proto;
    std::unique_ptr<Value> m_protoValue; // a plain value stored in __proto__
    bool m_caseSensitive;
    std::vector<Slot> m_slots;
    // Looked up by string_view, so that finding a slot makes no string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> m_index;
};

} // namespace swf::avm1
