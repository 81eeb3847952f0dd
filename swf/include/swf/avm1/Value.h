/*
 * Holds a script value as a tagged union whose active alternative is its type, so tag and data
 * cannot disagree. Constructors choose the alternative, type() reads it back, and the accessors
 * return it without script conversions.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace swf::avm1 {

class Object;

// Keep this order in step with the alternatives of m_data, since type() casts the variant's index:
// a string has index 4, which is String.
enum class ValueType : uint8_t { Undefined, Null, Boolean, Number, String, Object };

// One script value. Objects are referenced, not owned: the Heap owns every
// object and frees the unreachable ones between frames.
class Value {
  public:
    struct Null {};

    Value() = default;
    Value(Null) : m_data(Null{}) {}
    Value(bool b) : m_data(b) {}
    Value(double d) : m_data(d) {}
    Value(int i) : m_data(static_cast<double>(i)) {}
    Value(std::string s) : m_data(std::move(s)) {}
    // Without this overload a literal would become a bool, as that built-in conversion beats
    // building a std::string. s must not be null.
    Value(const char* s) : m_data(std::string(s)) {}
    Value(Object* o) : m_data(o) {
        // Stored as Null, so isObject() implies a non-null pointer.
        if (!o)
            m_data = Null{};
    }

    static Value null() { return Value(Null{}); }

    ValueType type() const { return static_cast<ValueType>(m_data.index()); }
    bool isUndefined() const { return type() == ValueType::Undefined; }
    bool isNull() const { return type() == ValueType::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == ValueType::Boolean; }
    bool isNumber() const { return type() == ValueType::Number; }
    bool isString() const { return type() == ValueType::String; }
    bool isObject() const { return type() == ValueType::Object; }

    // These accessors throw std::bad_variant_access on a type mismatch, so test the type first.
    bool asBool() const { return std::get<bool>(m_data); }
    double asNumber() const { return std::get<double>(m_data); }
    const std::string& asString() const { return std::get<std::string>(m_data); }
    Object* asObject() const { return std::get<Object*>(m_data); }
    // The object, or null for any other type.
    Object* objectOrNull() const { return isObject() ? asObject() : nullptr; }

  private:
    std::variant<std::monostate, Null, bool, double, std::string, Object*> m_data;
};

} // namespace swf::avm1
