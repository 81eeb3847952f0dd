// Reading and writing members along prototype chains, with the special
// members of arrays, boxed strings and clips.
#include <algorithm>
#include <unordered_set>

#include "Interpreter.h"
#include "Text.h"

namespace swf::avm1 {
namespace {

// Prototype chains longer than this are treated as ending there, so a cycle
// that slipped in cannot hang a lookup.
constexpr int kMaxChain = 256;

// An element name's index as arrays read it: decimal digits with an optional
// minus sign, wrapping as a 32-bit number does ("4294967296" is 0).
bool arrayIndex(const std::string& name, int32_t& index) {
    size_t start = !name.empty() && name[0] == '-' ? 1 : 0;
    if (name.size() == start || (name.size() > start + 1 && name[start] == '0'))
        return false;
    uint32_t v = 0;
    for (size_t i = start; i < name.size(); ++i) {
        char c = name[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10u + static_cast<uint32_t>(c - '0');
    }
    index = static_cast<int32_t>(start ? 0u - v : v);
    return true;
}

// Removes the elements with an index in [from, to).
void dropElements(Object* o, int32_t from, int32_t to) {
    o->removeNamed([&](const std::string& name) {
        int32_t index = 0;
        return arrayIndex(name, index) && index >= from && index < to;
    });
}

// While a watcher runs, its property reads as the value stored.
bool watcherRunning(Object* o, const std::string& name) {
    if (o->watchers.empty())
        return false;
    Object::Watcher* w = o->findWatcher(name);
    return w && w->running;
}

// The names every clip answers with another clip or _global; SWF 4 movies
// knew none of them, so there they are plain variables.
bool isClipLink(const Object* o, const std::string& name, int version) {
    return version >= 5 && (o->sameName(name, "_parent") || o->sameName(name, "_root") ||
                            o->sameName(name, "_level0") || o->sameName(name, "_global"));
}

// A text field's _focusrect, in any case as a clip's display properties.
bool isTextFieldFocusRect(ClipBridge& clips, Object* o, const std::string& name) {
    return !o->isClip() && o->clipSerial && ClipBridge::propertyIndex(name) == ClipBridge::kFocusRect &&
           clips.isTextField(o);
}

} // namespace

Object::Slot* Interpreter::findSlot(Object* o, const std::string& name, Object** holder) {
    if (o && o->kind() == ObjectKind::Super)
        o = o->superHome ? o->superHome->proto() : nullptr;
    int hops = 0;
    for (Object* cur = o; cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        Object::Slot* slot = cur->findOwn(name);
        if (slot && PropFlag::visibleTo(slot->flags, version())) {
            if (holder)
                *holder = cur;
            return slot;
        }
    }
    return nullptr;
}

Object::Slot* Interpreter::findOwnVisible(Object* o, const std::string& name) {
    Object::Slot* slot = o->findOwn(name);
    return slot && PropFlag::visibleTo(slot->flags, version()) ? slot : nullptr;
}

Value Interpreter::get(Object* o, const std::string& name) {
    if (!o)
        return {};
    Object* self = o;
    if (o->kind() == ObjectKind::Super) {
        self = o->superThis;
        o = o->superHome ? o->superHome->proto() : nullptr;
        if (!o)
            return {};
    }
    if (name == "__proto__")
        return o->proto() ? Value(o->proto()) : Value();
    if (isTextFieldFocusRect(m_clips, o, name))
        return m_clips.focusRect(o);
    if (o->isClip()) {
        // A removed clip's members are gone with it, unless another clip now
        // answers to its path.
        ClipRef ref;
        o = m_clips.liveClip(o, ref);
        if (!o)
            return {};
        if (self->isClip())
            self = o;
        int index = m_clips.propertyIndex(name);
        if (index >= 0)
            return m_clips.clipProperty(o, index);
        // SWF 4 movies knew none of these names: there they are plain variables.
        if (version() >= 5) {
            if (o->sameName(name, "_parent"))
                return o->clipParent ? Value(o->clipParent) : Value();
            Object* named = nullptr;
            if (m_clips.rootName(o, name, named))
                return named ? Value(named) : Value();
            if (o->sameName(name, "_global"))
                return m_realm.global;
        }
        if (Object::Slot* own = findOwnVisible(o, name))
            return own->getter ? readAccessor(o, name, self) : own->value;
        if (Object* child = m_clips.childByName(o, name, &ref))
            return child;
    }
    if (o->kind() == ObjectKind::Array && name == "length")
        return static_cast<double>(o->length);
    if (o->kind() == ObjectKind::String && name == "length" && o->primitive.isString() && !o->findOwn(name))
        return static_cast<double>(utf16Length(o->primitive.asString()));
    Object* holder = nullptr;
    Object::Slot* slot = findSlot(o, name, &holder);
    if (!slot)
        return resolveMissing(o, self, name);
    if (slot->getter && !watcherRunning(o, name))
        return readAccessor(holder, name, self);
    return slot->value;
}

Value Interpreter::readAccessor(Object* holder, const std::string& name, Object* self) {
    Value v;
    if (callAccessor(holder, name, false, self, v))
        return v;
    Object::Slot* slot = holder->findOwn(name);
    return slot ? slot->value : Value();
}

bool Interpreter::callAccessor(Object* holder, const std::string& name, bool setter, Object* self,
                               Value& value) {
    Object::Slot* slot = holder->findOwn(name);
    Object* fn = !slot ? nullptr : setter ? slot->setter : slot->getter;
    if (!fn || (slot->busy && version() < 7) || m_accessorDepth >= kMaxAccessorDepth)
        return false;
    ++slot->busy;
    ++m_accessorDepth;
    std::vector<Value> args;
    if (setter)
        args.push_back(value);
    Value r = call(fn, self, std::move(args));
    --m_accessorDepth;
    // The call may have added slots (moving this one) or removed it.
    if (Object::Slot* again = holder->findOwn(name); again && again->busy > 0)
        --again->busy;
    if (!setter)
        value = std::move(r);
    return true;
}

Value Interpreter::resolveMissing(Object* o, Object* self, const std::string& name) {
    if (name == "__resolve")
        return {};
    // The nearest __resolve that holds an object answers for missing names;
    // plain values (and clips) there are passed over.
    int hops = 0;
    for (Object* cur = o; cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        Object::Slot* slot = findOwnVisible(cur, "__resolve");
        Object* handler = slot ? slot->value.objectOrNull() : nullptr;
        if (!handler || handler->isClip())
            continue;
        return handler->isFunction() ? call(handler, self, {Value(name)}) : Value();
    }
    return {};
}

Value Interpreter::getOf(const Value& base, const std::string& name) {
    if (base.isObject())
        return get(base.asObject(), name);
    if (base.isString() && name == "length")
        return static_cast<double>(utf16Length(base.asString()));
    Object* boxed = toObject(base);
    return boxed ? get(boxed, name) : Value();
}

void Interpreter::set(Object* o, const std::string& name, Value value) {
    if (!o)
        return;
    if (o->kind() == ObjectKind::Super) {
        set(o->superThis, name, std::move(value));
        return;
    }
    if (name == "__proto__") {
        Object* p = value.objectOrNull();
        // A chain that would loop back to o is refused.
        int hops = 0;
        for (Object* cur = p; cur && hops < kMaxChain; cur = cur->proto(), ++hops)
            if (cur == o)
                return;
        o->setProto(p);
        return;
    }
    if (isTextFieldFocusRect(m_clips, o, name)) {
        m_clips.setFocusRect(o, value);
        return;
    }
    if (o->isClip()) {
        ClipRef ref;
        o = m_clips.liveClip(o, ref);
        if (!o)
            return;
        int index = m_clips.propertyIndex(name);
        if (index >= 0) {
            m_clips.setClipProperty(o, index, value);
            return;
        }
    }
    if (o->kind() == ObjectKind::Array) {
        int32_t index = 0;
        if (name == "length") {
            // Shortening drops the elements past the new end; names that read
            // as negative indices are not elements and stay.
            int32_t newLength = toInt32(value);
            if (newLength < o->length)
                dropElements(o, std::max(newLength, 0), o->length);
            o->length = newLength;
            return;
        }
        if (arrayIndex(name, index) && index >= o->length) {
            int32_t oldLength = o->length;
            o->length = static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
            if (o->length < oldLength)
                dropElements(o, std::max(o->length, 0), oldLength);
        }
    }
    if (Object::Watcher* watcher = o->findWatcher(name)) {
        if (watcher->running) {
            // The watcher's own sets store the value as it is, past any setter.
            if (Object::Slot* own = o->findOwn(name))
                own->value = std::move(value);
            else
                o->put(name, std::move(value));
            return;
        }
        if (!callWatcher(o, *watcher, name, value))
            return;
    }
    Object* holder = nullptr;
    if (Object::Slot* slot = findSlot(o, name, &holder)) {
        if (slot->setter) {
            // The value is stored too: a getter nested too deep reads it.
            Value given = value;
            callAccessor(holder, name, true, o, given);
            if (Object::Slot* again = holder->findOwn(name))
                again->value = std::move(value);
            return;
        }
        if (slot->getter)
            return; // a read-only property made with addProperty
        if (holder == o && (slot->flags & PropFlag::ReadOnly))
            return;
    }
    o->put(name, std::move(value));
}

bool Interpreter::callWatcher(Object* o, Object::Watcher& watcher, const std::string& name, Value& value) {
    // The old value is the one stored, without calling a getter.
    Object::Slot* slot = findSlot(o, name);
    Value old = slot ? slot->value : Value();
    Object* callback = watcher.callback;
    std::vector<Value> args{Value(watcher.name), std::move(old), value, watcher.userData};
    watcher.running = true;
    Value result = call(callback, o, std::move(args));
    // The callback may have unwatched the name, or watched it again.
    if (Object::Watcher* still = o->findWatcher(name))
        still->running = false;
    if (unwinding())
        return false;
    value = std::move(result);
    return true;
}

bool Interpreter::has(Object* o, const std::string& name) {
    if (!o)
        return false;
    if (o->kind() == ObjectKind::Super)
        return findSlot(o, name) != nullptr;
    if (name == "__proto__")
        return o->proto() != nullptr;
    if (o->isClip()) {
        ClipRef ref;
        o = m_clips.liveClip(o, ref);
        if (!o)
            return false;
        if (m_clips.propertyIndex(name) >= 0 || isClipLink(o, name, version()))
            return true;
        if (findOwnVisible(o, name) || m_clips.childByName(o, name, &ref))
            return true;
    }
    if ((o->kind() == ObjectKind::Array || o->kind() == ObjectKind::String) && name == "length")
        return true;
    return findSlot(o, name) != nullptr;
}

std::vector<std::string> Interpreter::enumerate(Object* o) {
    // Each object's members newest first; an own member hides an inherited
    // one, and the inherited ones come first, as players give them.
    std::vector<std::vector<std::string>> levels;
    std::unordered_set<std::string> seen;
    int hops = 0;
    for (Object* cur = o; cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        auto& names = levels.emplace_back();
        const auto& slots = cur->slots();
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            if (!seen.insert(cur->foldedName(it->name)).second)
                continue;
            if (!(it->flags & PropFlag::DontEnum) && PropFlag::visibleTo(it->flags, version()))
                names.push_back(it->name);
        }
        if (!charge(slots.size()))
            break;
    }
    std::vector<std::string> names;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        names.insert(names.end(), std::make_move_iterator(level->begin()), std::make_move_iterator(level->end()));
    return names;
}

bool Interpreter::instanceOf(Object* o, Object* ctor) {
    if (!o || !ctor)
        return false;
    Object* proto = get(ctor, "prototype").objectOrNull();
    if (!proto)
        return false;
    int hops = 0;
    for (Object* cur = o->proto(); cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        if (cur == proto)
            return true;
        // Interfaces a class implements, and the ones they extend.
        std::vector<Object*> work(cur->interfaces.begin(), cur->interfaces.end());
        for (size_t i = 0; i < work.size() && i < 1024; ++i) {
            if (work[i] == ctor)
                return true;
            if (Object* p = get(work[i], "prototype").objectOrNull())
                work.insert(work.end(), p->interfaces.begin(), p->interfaces.end());
        }
    }
    return false;
}

} // namespace swf::avm1
