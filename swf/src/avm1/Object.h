#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
struct ScriptFunction;

// Property attribute bits, as ASSetPropFlags numbers them.
namespace PropFlag {
inline constexpr uint8_t DontEnum = 1;
inline constexpr uint8_t DontDelete = 2;
inline constexpr uint8_t ReadOnly = 4;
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
};

enum class ObjectKind : uint8_t { Plain, Function, Array, String, Number, Boolean, Date, Clip, Super };

// A script object: named slots in creation order, a prototype link and what
// its kind carries. Names compare without case for movies before version 7.
class Object {
  public:
    struct Slot {
        std::string name;
        Value value;
        uint8_t flags = 0;
        Object* getter = nullptr; // addProperty
        Object* setter = nullptr;
    };

    Object(ObjectKind kind, Object* proto, bool caseSensitive)
        : m_kind(kind), m_proto(proto), m_caseSensitive(caseSensitive) {}

    ObjectKind kind() const { return m_kind; }
    void setKind(ObjectKind kind) { m_kind = kind; }
    bool isFunction() const { return m_kind == ObjectKind::Function; }
    bool isClip() const { return m_kind == ObjectKind::Clip; }
    Object* proto() const { return m_proto; }
    void setProto(Object* proto) { m_proto = proto; }

    Slot* findOwn(std::string_view name);
    const std::vector<Slot>& slots() const { return m_slots; }
    // Creates or overwrites a slot; an existing slot keeps its flags.
    Slot& put(std::string_view name, Value value);
    // Creates or overwrites a slot with the given flags.
    Slot& define(std::string_view name, Value value, uint8_t flags);
    // False when the slot is missing or may not be deleted.
    bool remove(std::string_view name);
    bool sameName(std::string_view a, std::string_view b) const;

    // Arrays: the length that the "length" slot shows.
    uint32_t length = 0;
    // Boxed primitives and dates.
    Value primitive;
    // Functions.
    std::shared_ptr<const ScriptFunction> script;
    NativeFunction native = nullptr;
    int nativeTag = 0;
    // Clips: identity of the display object (0 = the root) and where it was.
    uint64_t clipSerial = 0;
    Object* clipParent = nullptr;
    uint16_t clipDepth = 0;
    std::string clipName;
    // `super`: the object a method runs on and the prototype that holds it.
    Object* superThis = nullptr;
    Object* superHome = nullptr;
    // Interfaces a constructor's prototype declares (implements).
    std::vector<Object*> interfaces;
    // A built-in class's own state; its class checks the type before use.
    std::unique_ptr<HostData> host;

    bool marked = false;

  private:
    std::string key(std::string_view name) const;
    void reindex();

    ObjectKind m_kind;
    Object* m_proto;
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
