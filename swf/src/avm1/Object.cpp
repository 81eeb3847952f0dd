/*
 * Keeps an object's properties in a vector in creation order, with a hash index from each name's
 * comparison key to its position there. Storing, finding and removing share that key: the name
 * itself for case-sensitive objects, a folded copy for the others, so spellings that differ in
 * case reach one slot. define goes through put, and put through findOwn; whatever shifts slots
 * must rebuild the index. The prototype link sits outside the slots, as an object or as a plain
 * value.
 */
#include "Object.h"

#include <algorithm>

namespace swf::avm1 {

namespace {

// Lower case as movies before SWF 7 compare names: ASCII, and the letters of
// the older Unicode repertoire whose two cases have the same UTF-8 length.
// FIXME: the irregular pairs of Latin Extended-B and Greek Extended are not folded.
char32_t lowerLetter(char32_t c) {
    // Capitals at lo, lo + 2, ... up to hi, each with its small letter next.
    auto pairAt = [&](char32_t lo, char32_t hi) { return c >= lo && c <= hi && (c - lo) % 2 == 0; };
    // The two codes left out are no capitals: 0xD7 + 0x20 would give 0xF7, the division sign, and
    // 0x3A2 would land on the final sigma, 0x3C2.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x531 && c <= 0x556)
        return c + 0x30;
    if (c >= 0x2160 && c <= 0x216F)
        return c + 0x10;
    if (c >= 0x24B6 && c <= 0x24CF)
        return c + 0x1A;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    // Two-letter capitals, their title case and small form.
    for (char32_t small : {0x1C6, 0x1C9, 0x1CC, 0x1F3})
        if (c >= small - 2 && c < small)
            return small;
    // 0x130 is left out because its small letter is the one-byte i, and a fold must not change the
    // length.
    if (pairAt(0x100, 0x12E) || pairAt(0x132, 0x136) || pairAt(0x14A, 0x176) || pairAt(0x1DE, 0x1EE) ||
        pairAt(0x1F4, 0x1F4) || pairAt(0x1F8, 0x21E) || pairAt(0x222, 0x232) || pairAt(0x3DA, 0x3EE) ||
        pairAt(0x460, 0x480) || pairAt(0x48C, 0x4BE) || pairAt(0x4D0, 0x4F4) || pairAt(0x4F8, 0x4F8) ||
        pairAt(0x1E00, 0x1E94) || pairAt(0x1EA0, 0x1EF8))
        return c + 1;
    // Here the capitals have odd code points, such as 0x139 before 0x13A.
    if (pairAt(0x139, 0x147) || pairAt(0x179, 0x17D) || pairAt(0x1CD, 0x1DB) || pairAt(0x4C1, 0x4C3) ||
        pairAt(0x4C7, 0x4C7) || pairAt(0x4CB, 0x4CB))
        return c + 1;
    return c;
}

// Folds the UTF-8 name into out, which holds name.size() bytes: every
// folding above keeps the length of the letter.
void foldName(std::string_view name, char* out) {
    size_t i = 0;
    while (i < name.size()) {
        auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            out[i] = b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
            ++i;
            continue;
        }
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // Stray continuation bytes, a sequence cut off by the end of the name and four-byte
        // letters pass through unchanged; the min keeps the copy inside the name.
        if (len == 1 || i + len > name.size() || len == 4) {
            std::copy_n(name.data() + i, std::min(len, name.size() - i), out + i);
            i += len;
            continue;
        }
        // É arrives as C3 89: 3 << 6 | 9 gives 0xC9, which folds to 0xE9 and goes out as C3 A9.
        char32_t c = len == 2 ? (b & 0x1F) : (b & 0x0F);
        bool valid = true;
        for (size_t k = 1; k < len; ++k) {
            auto cont = static_cast<unsigned char>(name[i + k]);
            valid = valid && (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        char32_t folded = valid ? lowerLetter(c) : c;
        if (folded == c) {
            std::copy_n(name.data() + i, len, out + i);
        } else if (len == 2) {
            out[i] = static_cast<char>(0xC0 | (folded >> 6));
            out[i + 1] = static_cast<char>(0x80 | (folded & 0x3F));
        } else {
            out[i] = static_cast<char>(0xE0 | (folded >> 12));
            out[i + 1] = static_cast<char>(0x80 | ((folded >> 6) & 0x3F));
            out[i + 2] = static_cast<char>(0x80 | (folded & 0x3F));
        }
        i += len;
    }
}

} // namespace

std::string Object::key(std::string_view name) const {
    std::string k(name);
    if (!m_caseSensitive)
        foldName(name, k.data());
    return k;
}

bool Object::sameName(std::string_view a, std::string_view b) const {
    // Folding keeps the length, so names of different sizes cannot match in either mode.
    if (m_caseSensitive || a.size() != b.size())
        return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        // Past ASCII the bit test below means nothing, so both whole names are folded and
        // compared.
        if (x >= 0x80 || y >= 0x80)
            return key(a) == key(b);
        if (x != y && (x | 0x20) != (y | 0x20))
            return false;
        // Bit 0x20 also separates pairs that are not letters, such as [ and {, which must stay
        // different.
        if (x != y && !((x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
            return false;
    }
    return true;
}

// The pointer leads straight into m_slots, so it holds only until a slot is added or removed. Null
// means the object itself has no such slot; the prototype is not searched.
Object::Slot* Object::findOwn(std::string_view name) {
    // Lookups are the interpreter's commonest step: names of usual length
    // are folded on the stack rather than into a new string.
    constexpr size_t kShortName = 64;
    auto it = m_index.end();
    if (m_caseSensitive) {
        it = m_index.find(name);
    } else if (name.size() <= kShortName) {
        char folded[kShortName];
        foldName(name, folded);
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
    // Indexed before the push, while size() is still the position the new slot will take.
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

// Leaves at most one of m_proto and m_protoValue set. Undefined clears both, so protoValue then
// gives undefined again.
void Object::setProtoValue(Value value) {
    m_proto = value.objectOrNull();
    m_protoValue = m_proto || value.isUndefined() ? nullptr : std::make_unique<Value>(std::move(value));
}

bool Object::remove(std::string_view name) {
    // A real slot of that name comes first; without one, deleting __proto__ cuts the prototype
    // link instead.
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
    // Every slot behind the erased one moved down by one, so their indexed positions are stale.
    reindex();
    return true;
}

void Object::reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_index.emplace(key(m_slots[i].name), i);
}

} // namespace swf::avm1
