#include "Object.h"

namespace swf::avm1 {

std::string Object::key(std::string_view name) const {
    std::string k(name);
    if (!m_caseSensitive)
        for (char& c : k)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return k;
}

bool Object::sameName(std::string_view a, std::string_view b) const {
    return m_caseSensitive ? a == b : key(a) == key(b);
}

Object::Slot* Object::findOwn(std::string_view name) {
    auto it = m_index.find(key(name));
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

Object::Slot& Object::define(std::string_view name, Value value, uint8_t flags) {
    Slot& slot = put(name, std::move(value));
    slot.flags = flags;
    return slot;
}

bool Object::remove(std::string_view name) {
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
