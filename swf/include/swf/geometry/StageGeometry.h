#pragma once

#include <optional>
#include <vector>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/geometry/Box.h>
#include <swf/geometry/GeometryCache.h>

namespace swf::geometry {

// What picking asks of the objects on stage; the player's interactive parts
// (buttons' enabled state, clips' hitArea, which clips take the mouse)
// answer by overriding it. The defaults pick any shape.
class HitHooks {
  public:
    enum class Role {
        Ignore,    // neither it nor its children can be picked (a disabled button, say)
        Container, // only its children can be picked: it is looked through
        Target,    // picked as a whole, by its own shape with its children's
    };
    virtual ~HitHooks() = default;
    // Sprites are containers and every other character a target by default.
    virtual Role role(const DisplayObject& object) const;
    // For a target whose hit area is another object (a clip's hitArea):
    // whether that covers the point picking was asked about (stage twips
    // when picking from the root). nullopt tests the object's own shape.
    virtual std::optional<bool> hitAreaContains(const DisplayObject&, Point) const { return std::nullopt; }
};

// A picked object and its ancestors: front() lies on the list picking
// started from, back() is the object picked. Empty when nothing was hit.
using HitPath = std::vector<const DisplayObject*>;

// Hit tests and bounds of the objects on a display list, by their shapes
// (fills and strokes, not boxes), through masks and clip depths. Cheap to
// make: one per query is fine. Points are in twips.
class StageGeometry {
  public:
    StageGeometry(const Dictionary& dictionary, GeometryCache& cache)
        : m_dictionary(dictionary), m_cache(cache) {}

    // The topmost target under a point in the list's coordinates (stage
    // twips for the root list). Invisible objects are skipped with their
    // children; masks are never picked themselves but hide what they mask
    // outside their area.
    HitPath topmostAt(const DisplayList& list, Point point, const HitHooks& hooks = HitHooks()) const;

    // Whether the object with its children covers a point in its parent's
    // coordinates, by shape. visibleOnly leaves invisible children out (the
    // object's own visibility is its caller's affair). Buttons answer by
    // their hit state.
    bool contains(const DisplayObject& object, Point inParent, bool visibleOnly = true) const;
    // The same for a whole list (a movie's root).
    bool listContains(const DisplayList& list, Point point, bool visibleOnly = true) const;

    // The box of the object with its children, its own coordinates mapped by
    // toTarget (the object's matrix for its parent's space). Each part is
    // mapped on its own, so the box hugs rotated children. Invisible children
    // count unless visibleOnly; masks and masked parts count whole. Empty for
    // an object with nothing to show.
    Box bounds(const DisplayObject& object, const Matrix& toTarget, bool visibleOnly = false) const;
    Box listBounds(const DisplayList& list, const Matrix& toTarget, bool visibleOnly = false) const;
    // The box of a button's hit state, whatever state it shows (empty when it
    // has none); other objects measure as bounds() does.
    Box hitBounds(const DisplayObject& object, const Matrix& toTarget) const;

  private:
    bool characterContains(const DisplayObject& object, Point local, bool fillsOnly, bool visibleOnly,
                           int nesting) const;
    bool objectContains(const DisplayObject& object, Point inParent, bool fillsOnly, bool visibleOnly,
                        int nesting) const;
    bool rangeContains(const DisplayList& list, Point point, bool fillsOnly, bool visibleOnly,
                       int nesting) const;
    bool buttonContains(const CharacterDef& def, Point local, int nesting) const;
    bool textContains(const CharacterDef& def, Point local) const;
    // start is the point in the coordinates picking started from.
    // The topmost button among a button's parts under a point in the
    // button's coordinates, the buttons inside it first.
    bool pickButtonPart(const DisplayList& parts, Point point, Point start, const HitHooks& hooks,
                        HitPath& path, int nesting) const;
    bool pick(const DisplayList& list, Point point, Point start, const HitHooks& hooks, HitPath& path,
              int nesting) const;
    Box characterBounds(const DisplayObject& object, const Matrix& m, bool visibleOnly, int nesting) const;
    // What scripts drew into a timeline, mapped by m.
    static Box drawingBounds(const DisplayList& list, const Matrix& m);

    // Characters a query may still look at. Buttons expand their records
    // afresh wherever they are used, so buttons made of buttons could ask
    // for exponentially many; a query that runs out answers from what it saw.
    bool spend() const;
    void refill() const;

    const Dictionary& m_dictionary;
    GeometryCache& m_cache;
    mutable size_t m_budget = 0;
};

} // namespace swf::geometry
