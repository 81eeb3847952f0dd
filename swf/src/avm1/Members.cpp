// Reading and writing members along prototype chains, with the special
// members of arrays, boxed strings and clips.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "Interpreter.h"
#include "Text.h"

namespace swf::avm1 {
namespace {

// Prototype chains longer than this are treated as ending there, so a cycle
// cannot hang a walk; a member lookup that runs past it stops the script.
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

// The next object a lookup visits: a __proto__ hidden from this version
// ends the chain.
Object* nextInChain(const Object* o, int version) {
    return PropFlag::visibleTo(o->protoFlags, version) ? o->proto() : nullptr;
}

} // namespace

Object::Slot* Interpreter::findSlot(Object* o, const std::string& name, Object** holder) {
    if (o && o->kind() == ObjectKind::Super)
        o = o->superHome ? o->superHome->proto() : nullptr;
    int hops = 0;
    Object* cur = o;
    for (; cur && hops < kMaxChain; cur = nextInChain(cur, version()), ++hops) {
        Object::Slot* slot = cur->findOwn(name);
        if (slot && PropFlag::visibleTo(slot->flags, runningVersion())) {
            if (holder)
                *holder = cur;
            return slot;
        }
    }
    if (cur)
        abort("a prototype chain is too long (or loops); the script was stopped");
    return nullptr;
}

Object::Slot* Interpreter::findOwnVisible(Object* o, const std::string& name) {
    Object::Slot* slot = o->findOwn(name);
    return slot && PropFlag::visibleTo(slot->flags, runningVersion()) ? slot : nullptr;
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
    if (o->isProtoName(name))
        return PropFlag::visibleTo(o->protoFlags, version()) ? o->protoValue() : Value();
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
        // The clip's own members come first, then the names of levels, then
        // its children, and only then its properties: a child named "_x"
        // hides the property from a member read.
        if (Object::Slot* own = findOwnVisible(o, name))
            return own->getter ? readAccessor(o, name, self) : own->value;
        // SWF 4 movies knew none of these names: there they are plain variables.
        if (version() >= 5) {
            if (o->sameName(name, "_parent")) {
                Object* parent = m_clips.scriptParent(o);
                return parent ? Value(parent) : Value();
            }
            Object* named = nullptr;
            if (m_clips.rootName(o, name, named))
                return named ? Value(named) : Value();
            if (o->sameName(name, "_global"))
                return m_realm.global;
        }
        if (Object* child = m_clips.childByName(o, name, &ref))
            return child;
        int index = m_clips.propertyIndex(name);
        if (index >= 0)
            return m_clips.clipProperty(o, index);
    }
    if (o->kind() == ObjectKind::Array && name == "length")
        return static_cast<double>(o->length);
    if (o->kind() == ObjectKind::String && name == "length" && o->primitive.isString() && !o->findOwn(name))
        return static_cast<double>(utf16Length(o->primitive.asString()));
    Object* holder = nullptr;
    Object::Slot* slot = findSlot(o, name, &holder);
    if (!slot)
        return resolveMissing(o, self, name);
    if (slot->getter && !watcherHolds(o, name))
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
    // Each property's accessors nest on their own: none again before
    // version 7, from 7 so many deep.
    if (!fn || (slot->busy && version() < 7) || slot->busy >= kMaxAccessorDepth)
        return false;
    ++slot->busy;
    std::vector<Value> args;
    if (setter)
        args.push_back(value);
    Value r = call(fn, self, std::move(args));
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
    if (base.isString() && name == "length") {
        // The built-in String needs no box for this; a movie's own class is
        // made as any box would be.
        Value ctor = boxingClass("String");
        Object* c = ctor.objectOrNull();
        if (unwinding() || !c || !c->isFunction())
            return Value();
        if (isBuiltInBoxing(c, m_realm.stringProto))
            return static_cast<double>(utf16Length(base.asString()));
        Object* boxed = construct(ctor, {base}).objectOrNull();
        return boxed ? get(boxed, name) : Value();
    }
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
    if (o->isProtoName(name)) {
        if (Object::Watcher* watcher = o->findWatcher(name); watcher && !watcherBlocked(o, *watcher, true))
            if (!callWatcher(o, *watcher, name, value))
                return;
        // A chain may loop: walks stop at kMaxChain.
        if (!(o->protoFlags & PropFlag::ReadOnly) && !o->protoFixed)
            o->setProtoValue(std::move(value));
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
        if (watcherBlocked(o, *watcher, true)) {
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

// While a watcher that may not be called again runs, its property reads as
// the value stored, past any getter.
bool Interpreter::watcherHolds(Object* o, const std::string& name) const {
    if (o->watchers.empty())
        return false;
    Object::Watcher* w = o->findWatcher(name);
    return w && watcherBlocked(o, *w, false);
}

bool Interpreter::watcherBlocked(Object* o, const Object::Watcher& watcher, bool setting) const {
    if (!watcher.running())
        return false;
    // Before version 7 a running watcher is not called again. From 7 a set
    // made through another watcher calls it again, as deep as accessors may
    // nest, but its own sets never do.
    if (version() < 7 || watcher.depth >= kMaxAccessorDepth)
        return true;
    return setting && o == m_watchedObject && o->sameName(watcher.name, m_watchedName);
}

bool Interpreter::callWatcher(Object* o, Object::Watcher& watcher, const std::string& name, Value& value) {
    // The old value is the one stored, without calling a getter.
    Object::Slot* slot = findSlot(o, name);
    Value old = slot ? slot->value : Value();
    Object* callback = watcher.callback;
    std::vector<Value> args{Value(watcher.name), std::move(old), value, watcher.userData};
    ++watcher.depth;
    Object* outerObject = std::exchange(m_watchedObject, o);
    std::string outerName = std::exchange(m_watchedName, watcher.name);
    Value result = call(callback, o, std::move(args));
    m_watchedObject = outerObject;
    m_watchedName = std::move(outerName);
    // The callback may have unwatched the name, or watched it again.
    if (Object::Watcher* still = o->findWatcher(name))
        still->depth = std::max(still->depth - 1, 0);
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
    if (o->isProtoName(name))
        return !o->protoValue().isUndefined();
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
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    int hops = 0;
    // The walk goes up from o, each object's members oldest first, and the
    // loop sees the names in the reverse order: inherited members come
    // before own ones, and each object lists its newest first.
    for (Object* cur = o; cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        const auto& slots = cur->slots();
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if (!seen.insert(cur->foldedName(it->name)).second)
                continue;
            if (!(it->flags & PropFlag::DontEnum) && PropFlag::visibleTo(it->flags, runningVersion()))
                names.push_back(it->name);
        }
        if (!charge(slots.size()))
            break;
    }
    std::reverse(names.begin(), names.end());
    // A clip's display objects follow its own members.
    if (o && o->isClip())
        for (std::string& name : m_clips.childNames(o))
            if (seen.insert(o->foldedName(name)).second)
                names.push_back(std::move(name));
    return names;
}

Object* Interpreter::ownPrototype(Object* ctor) {
    Object::Slot* slot = findOwnVisible(ctor, "prototype");
    return slot ? slot->value.objectOrNull() : nullptr;
}

bool Interpreter::instanceOf(Object* o, Object* ctor) {
    if (!o || !ctor)
        return false;
    // The class's own prototype as stored (a getter there is not run); a
    // plain value there is boxed, and a box is no prototype of anything.
    Object::Slot* slot = findOwnVisible(ctor, "prototype");
    if (!slot)
        return false;
    Object* proto = slot->value.isObject() ? slot->value.asObject() : toObject(slot->value);
    if (!proto || unwinding())
        return false;
    int hops = 0;
    for (Object* cur = o->proto(); cur && hops < kMaxChain; cur = cur->proto(), ++hops) {
        if (cur == proto)
            return true;
        // Interfaces a class implements, and the ones they implement in turn;
        // an interface's own prototype chain is not followed.
        std::vector<Object*> work(cur->interfaces.begin(), cur->interfaces.end());
        for (size_t i = 0; i < work.size() && i < 1024; ++i) {
            if (!work[i])
                continue;
            if (work[i] == proto)
                return true;
            work.insert(work.end(), work[i]->interfaces.begin(), work[i]->interfaces.end());
        }
    }
    return false;
}

} // namespace swf::avm1
