/*
 * Keeps script objects in one flat vector that owns them, and frees them by mark and sweep.
 * Marking follows the references an object holds through a work list, and sweeping drops whatever
 * stayed unmarked. A pass has to go in the order clear, mark from the roots, sweep, because sweep
 * goes by the flags as it finds them.
 */
#include "Heap.h"

#include <algorithm>

#include "ScriptFunction.h"

namespace swf::avm1 {

Object* Heap::allocate(ObjectKind kind, Object* proto, bool caseSensitive) {
    m_objects.push_back(std::make_unique<Object>(kind, proto, caseSensitive));
    return m_objects.back().get();
}

bool Heap::collectionDue() const {
    // Small heaps are never worth a pass; after one, wait until the heap doubles.
    constexpr size_t kCollectAbove = 20000;
    // With 30000 survivors the next pass is due at 60000 objects; with 5000 the floor of 20000
    // decides.
    return m_objects.size() >= std::max(kCollectAbove, m_lastCollectCount * 2);
}

void Heap::clearMarks() {
    for (auto& o : m_objects)
        o->marked = false;
}

void Heap::markValue(const Value& v) {
    if (v.isObject())
        mark(v.asObject());
}

void Heap::mark(Object* start) {
    // An explicit work list: deep structures must not exhaust the C++ stack.
    std::vector<Object*> work{start};
    auto push = [&](Object* o) {
        if (o && !o->marked)
            work.push_back(o);
    };
    while (!work.empty()) {
        Object* o = work.back();
        work.pop_back();
        // An object reachable by two paths can be queued twice before it is popped, so the flag is
        // tested again here.
        if (!o || o->marked)
            continue;
        o->marked = true;
        push(o->proto());
        for (const auto& slot : o->slots()) {
            push(slot.value.objectOrNull());
            push(slot.getter);
            push(slot.setter);
        }
        push(o->primitive.objectOrNull());
        if (o->script) {
            for (Object* s : o->script->scopes)
                push(s);
            push(o->script->target);
        }
        push(o->clipParent);
        push(o->superThis);
        push(o->superHome);
        for (Object* i : o->interfaces)
            push(i);
        for (const auto& w : o->watchers) {
            push(w.callback);
            push(w.userData.objectOrNull());
        }
        if (o->host)
            o->host->visitReferences(push);
    }
}

void Heap::sweep() {
    std::erase_if(m_objects, [](const std::unique_ptr<Object>& o) { return !o->marked; });
    m_lastCollectCount = m_objects.size();
}

} // namespace swf::avm1
