/*
 * Sets up a small stage for geometry tests and asks it what lies under a point. Bodies are stored
 * in the Stage, registered in its dictionary under an id, and then placed by depth in the root
 * list or in a sprite's child list. A character must be defined before it is placed, because
 * placing looks it up at once. Queries go through a StageGeometry over the same dictionary and
 * cache.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Tag.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/ShapeBuilder.h>

namespace swf::geometry::test {

using swf::testing::BitWriter;
using swf::testing::ShapeBuilder;

inline constexpr Rgba kRed{255, 0, 0, 255};

// A DefineShape body (version 1..4) around a builder's styles and records.
inline std::vector<uint8_t> shapeBody(uint16_t id, const ShapeBuilder& shape, int version = 3) {
    BitWriter w;
    // Version 4 has a second rectangle and a flags byte after the first bounds, so the version
    // here must match the tag code the body is parsed with.
    w.u16(id).rect(shape.bounds());
    if (version == 4)
        w.rect(shape.bounds()).u8(0);
    w.bytes(shape.encode(version));
    return w.data();
}

inline Matrix translate(double x, double y) {
    return Matrix{1, 0, 0, 1, x, y};
}

// The offset is added after scaling: scale(2, 2, 1000, 1000) takes x 500 to 2 * 500 + 1000 = 2000.
inline Matrix scale(double sx, double sy, double x = 0, double y = 0) {
    return Matrix{sx, 0, 0, sy, x, y};
}

// Character bodies, a dictionary over them and a root display list, built
// by hand so a test places exactly what it needs.
class Stage {
  public:
    uint16_t define(uint16_t id, uint16_t tagCode, std::vector<uint8_t> body) {
        m_bodies.push_back(std::move(body));
        m_dictionary.define(CharacterDef{id, tagCode, m_bodies.back()});
        return id;
    }
    void attach(uint16_t id, uint16_t tagCode, std::vector<uint8_t> body) {
        m_bodies.push_back(std::move(body));
        m_dictionary.attach(CharacterDef{id, tagCode, m_bodies.back()});
    }
    uint16_t defineShape(uint16_t id, const ShapeBuilder& shape) {
        return define(id, TagCode::DefineShape3, shapeBody(id, shape));
    }
    // A filled rectangle shape.
    uint16_t defineBox(uint16_t id, const Rect& r) {
        ShapeBuilder b;
        b.rectangle(r, b.addSolidFill(kRed));
        return defineShape(id, b);
    }
    // The id is written as one byte and a zero, so it must stay below 256. The body lists no
    // children; tests place them by hand.
    uint16_t defineSprite(uint16_t id) {
        return define(id, TagCode::DefineSprite, {static_cast<uint8_t>(id), 0});
    }

    // Sets only the fields below. Others, such as clipDepth and visible, are left for the caller
    // to change through the returned reference.
    DisplayObject& place(DisplayList& list, uint16_t depth, uint16_t id, const Matrix& m = {}) {
        DisplayObject& o = list.objects()[depth];
        o.depth = depth;
        o.characterId = id;
        o.character = m_dictionary.find(id);
        o.matrix = m;
        if (o.character && o.character->tagCode == TagCode::DefineSprite)
            o.children = std::make_unique<DisplayList>();
        return o;
    }
    DisplayObject& place(uint16_t depth, uint16_t id, const Matrix& m = {}) {
        return place(m_root, depth, id, m);
    }

    DisplayList& root() { return m_root; }
    const Dictionary& dictionary() const { return m_dictionary; }
    GeometryCache& cache() { return m_cache; }
    StageGeometry geometry() { return StageGeometry(m_dictionary, m_cache); }

    // The picked object's depth chain, outermost first; empty for a miss.
    std::vector<uint16_t> pickDepths(double x, double y, const HitHooks& hooks = HitHooks()) {
        std::vector<uint16_t> depths;
        for (const DisplayObject* o : geometry().topmostAt(m_root, Point{x, y}, hooks))
            depths.push_back(o->depth);
        return depths;
    }

  private:
    // Adding to a deque does not move the elements already in it, so a definition can go on
    // referring to an earlier body.
    std::deque<std::vector<uint8_t>> m_bodies;
    Dictionary m_dictionary;
    DisplayList m_root;
    GeometryCache m_cache;
};

} // namespace swf::geometry::test
