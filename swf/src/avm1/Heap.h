#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <swf/avm1/Value.h>

#include "Object.h"

namespace swf::avm1 {

// Owns every script object. Objects are freed only by a collection, which
// the interpreter runs between frames: it clears the marks, marks from its
// roots, then sweeps.
class Heap {
  public:
    Object* allocate(ObjectKind kind, Object* proto, bool caseSensitive);
    size_t size() const { return m_objects.size(); }
    // True once the heap has grown enough since the last collection to make one worth its time.
    bool collectionDue() const;

    void clearMarks();
    // Marks an object and everything it reaches.
    static void mark(Object* o);
    static void markValue(const Value& v);
    // Frees every object left unmarked.
    void sweep();

  private:
    std::vector<std::unique_ptr<Object>> m_objects;
    size_t m_lastCollectCount = 0;
};

} // namespace swf::avm1
