#include "Object.h"

namespace swf::avm1 {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string Object::key(std::string_view name) const {
    std::string k(name);
    if (!m_caseSensitive)
        for (char& c : k)
            c = lower(c);
    return k;
}

bool Object::sameName(std::string_view a, std::string_view b) const {
    if (m_caseSensitive || a.size() != b.size())
        return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

Object::Slot* Object::findOwn(std::string_view name) {
    // Lookups are the interpreter's commonest step: names of usual length
    // are folded on the stack rather than into a new string.
    constexpr size_t kShortName = 64;
    auto it = m_index.end();
    if (m_caseSensitive) {
        it = m_index.find(name);
    } else if (name.size() <= kShortName) {
        char folded[kShortName];
        for (size_t i = 0; i < name.size(); ++i)
            folded[i] = lower(name[i]);
        it = m_index.find(std::string_view(folded, name.size()));
    } else {
        it = m_index.find(key(name));
    }
    return it == m_index.end() ? nullptr : &m_slots[it->second];
}

Object::Slot& Object::put(std::string_view name, Value value) {
    if (Slot* slot = findOwn(name)) {
        slot->value = std::move(value);
        return *slot;
    }
    m_index.emplace(key(name), m_slots.size());
    m_slots.push_back(Slot{std::string(name), std::move(value)});
    return m_slots.back();
}

Object::Slot& Object::define(std::string_view name, Value value, uint16_t flags) {
    Slot& slot = put(name, std::move(value));
    slot.flags = flags;
    return slot;
}

Value Object::protoValue() const {
    if (m_proto)
        return m_proto;
    return m_protoValue ? *m_protoValue : Value();
}

void Object::setProtoValue(Value value) {
    m_proto = value.objectOrNull();
    m_protoValue = m_proto || value.isUndefined() ? nullptr : std::make_unique<Value>(std::move(value));
}

bool Object::remove(std::string_view name) {
    if (isProtoName(name) && !findOwn(name)) {
        if (protoFlags & PropFlag::DontDelete)
            return false;
        setProto(nullptr);
        return true;
    }
    auto it = m_index.find(key(name));
    if (it == m_index.end() || (m_slots[it->second].flags & PropFlag::DontDelete))
        return false;
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex();
    return true;
}

void Object::reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_index.emplace(key(m_slots[i].name), i);
}

} // namespace swf::avm1
