/*
 * Turns shape tags into layers of fill and line paths, and answers hit tests on them. parseShape
 * reads the bounds and styles, readShapeRecords decodes the bit-packed edges into absolute
 * positions, and buildShape replays those records, sorting each edge into the fills and the line
 * it borders. chainEdges then joins each fill's loose edges into closed contours. A record that
 * brings new styles ends the current layer and starts another, because style indices begin again
 * with it.
 */
#include <swf/geometry/Shape.h>

#include <swf/Tag.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace swf::geometry {

// Appends records to out and returns true if the end record was reached without a read failure. On
// failure, or at the record limit, it returns false and the records read so far stay in out. The
// pen position (x, y) runs through the whole list, because edges are stored as steps from the
// previous point.
bool readShapeRecords(Reader& reader, int shapeVersion, ShapeRecords& out) {
    unsigned fillBits = reader.ub(4);
    unsigned lineBits = reader.ub(4);
    double x = 0;
    double y = 0;
    while (!reader.failed()) {
        if (out.records.size() >= kMaxShapeRecords)
            return false;
        ShapeRecord rec;
        bool isEdge = reader.ub(1);
        if (!isEdge) {
            unsigned flags = reader.ub(5);
            if (flags == 0)
                return !reader.failed();
            rec.kind = ShapeRecord::Kind::Style;
            if (flags & 0x01) {
                unsigned bits = reader.ub(5);
                // A move sets the pen outright, whereas edges add to it.
                x = reader.sb(bits);
                y = reader.sb(bits);
                rec.hasMove = true;
            }
            rec.to = Point{x, y};
            // Indices in this record are read with the current bit widths even if new styles
            // follow below. buildShape then looks them up in the new set, since it switches sets
            // before applying them.
            if (flags & 0x02) {
                rec.hasFill0 = true;
                rec.fill0 = reader.ub(fillBits);
            }
            if (flags & 0x04) {
                rec.hasFill1 = true;
                rec.fill1 = reader.ub(fillBits);
            }
            if (flags & 0x08) {
                rec.hasLine = true;
                rec.line = reader.ub(lineBits);
            }
            if (flags & 0x10) {
                MorphStyleSet set;
                readStyleArrays(reader, shapeVersion, 0, set);
                if (reader.failed())
                    return false;
                // The index is the slot the set is about to take. parseShape fills slot 0 with the
                // tag's opening styles beforehand, so sets found here start at 1.
                rec.newStyles = static_cast<int>(out.styleSets.size());
                out.styleSets.push_back(std::move(set));
                // New styles bring their own index widths, and every later index in the stream
                // depends on them.
                fillBits = reader.ub(4);
                lineBits = reader.ub(4);
            }
        } else {
            bool straight = reader.ub(1);
            // The stored width is two less than the real one, giving 2 to 17 bits per step.
            unsigned bits = reader.ub(4) + 2;
            if (straight) {
                double dx = 0;
                double dy = 0;
                if (reader.ub(1)) {
                    dx = reader.sb(bits);
                    dy = reader.sb(bits);
                } else if (reader.ub(1)) {
                    dy = reader.sb(bits);
                } else {
                    dx = reader.sb(bits);
                }
                rec.kind = ShapeRecord::Kind::Line;
                x += dx;
                y += dy;
            } else {
                // The control is relative to the pen and the end point is relative to the control.
                // From (100,100), the steps 20, 0, 0, 20 give control (120,100) and end (120,120).
                double cx = x + reader.sb(bits);
                double cy = y + reader.sb(bits);
                rec.control = Point{cx, cy};
                x = cx + reader.sb(bits);
                y = cy + reader.sb(bits);
                rec.kind = ShapeRecord::Kind::Curve;
            }
            rec.to = Point{x, y};
        }
        if (reader.failed())
            return false;
        out.records.push_back(rec);
    }
    return false;
}

namespace {

// Lines narrower than this (hairlines) are hit as if this wide: one pixel.
constexpr double kThinnestHitLine = 20;

struct Edge {
    Point from;
    Point control;
    Point to;
    bool curve = false;
};

uint64_t pointKey(const Point& p) {
    // Quarter-twip buckets: edges meet exactly in files, and morph
    // interpolation only adds rounding noise far below this.
    auto q = [](double v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 4))); };
    return (static_cast<uint64_t>(q(p.x)) << 32) | q(p.y);
}

void appendEdge(Path& path, const Edge& e) {
    if (e.curve)
        path.quadTo(e.control, e.to);
    else
        path.lineTo(e.to);
}

// Joins edges that arrive in any order into contours, looking up by start point the edge that
// continues from each end point. Each edge is used once, so the walk must end. A chain that finds
// no continuation before reaching its start is closed with a straight line.
Path chainEdges(const std::vector<Edge>& edges) {
    Path path;
    std::unordered_multimap<uint64_t, size_t> byStart;
    byStart.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        byStart.emplace(pointKey(edges[i].from), i);
    std::vector<bool> used(edges.size(), false);
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        uint64_t startKey = pointKey(edges[first].from);
        path.moveTo(edges[first].from);
        size_t cur = first;
        while (true) {
            used[cur] = true;
            appendEdge(path, edges[cur]);
            uint64_t endKey = pointKey(edges[cur].to);
            // The contour ends as soon as it is back at its start, even if unused edges also leave
            // from there; those begin contours of their own.
            if (endKey == startKey)
                break;
            auto [it, end] = byStart.equal_range(endKey);
            size_t next = edges.size();
            for (; it != end; ++it) {
                // Where several edges leave the same point, the earliest in file order wins, so
                // the result does not depend on the hash table's order.
                if (!used[it->second] && (next == edges.size() || it->second < next))
                    next = it->second;
            }
            if (next == edges.size())
                break;
            cur = next;
        }
        path.close();
    }
    return path;
}

// Collects the edges of one style set. Fill edges are held loose until finish(), while line edges
// go straight into their paths in drawing order.
struct LayerBuilder {
    ShapeLayer layer;
    std::vector<std::vector<Edge>> fillEdges;

    explicit LayerBuilder(const StyleSet& set) {
        layer.styles = set;
        fillEdges.resize(set.fills.size());
        layer.lines.resize(set.lines.size());
    }

    // Style indices count from 1; 0 means none, and an index past the set is ignored. An edge can
    // border two fills, and it is stored reversed for fill0 so that the contours of both run with
    // their fill on the same side.
    void addEdge(const Edge& e, uint32_t fill0, uint32_t fill1, uint32_t line) {
        if (fill0 >= 1 && fill0 <= fillEdges.size())
            fillEdges[fill0 - 1].push_back(Edge{e.to, e.control, e.from, e.curve});
        if (fill1 >= 1 && fill1 <= fillEdges.size())
            fillEdges[fill1 - 1].push_back(e);
        if (line >= 1 && line <= layer.lines.size()) {
            Path& p = layer.lines[line - 1];
            // Edges that follow on from each other extend the same contour; a new one starts where
            // the pen has jumped.
            if (p.isEmpty() || p.currentPoint() != e.from)
                p.moveTo(e.from);
            appendEdge(p, e);
        }
    }

    // Produces one path per fill style, empty where no edge used it, so paths and styles share
    // their indices. The layer is moved out, so the builder must be replaced before it is used
    // again.
    ShapeLayer finish() {
        layer.fills.reserve(fillEdges.size());
        for (const auto& edges : fillEdges)
            layer.fills.push_back(chainEdges(edges));
        return std::move(layer);
    }
};

} // namespace

Shape buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records) {
    Shape shape;
    static const StyleSet kEmpty;
    LayerBuilder builder(styleSets.empty() ? kEmpty : styleSets.front());
    uint32_t fill0 = 0;
    uint32_t fill1 = 0;
    uint32_t line = 0;
    Point pos;
    for (const ShapeRecord& rec : records) {
        if (rec.kind == ShapeRecord::Kind::Style) {
            // An index outside styleSets, such as the -1 that morphs set, keeps the current layer
            // going.
            if (rec.newStyles >= 0 && static_cast<size_t>(rec.newStyles) < styleSets.size()) {
                shape.layers.push_back(builder.finish());
                builder = LayerBuilder(styleSets[rec.newStyles]);
                fill0 = fill1 = line = 0;
            }
            if (rec.hasFill0)
                fill0 = rec.fill0;
            if (rec.hasFill1)
                fill1 = rec.fill1;
            if (rec.hasLine)
                line = rec.line;
            if (rec.hasMove)
                pos = rec.to;
            continue;
        }
        Edge e{pos, rec.control, rec.to, rec.kind == ShapeRecord::Kind::Curve};
        builder.addEdge(e, fill0, fill1, line);
        pos = rec.to;
    }
    // The last layer has no style change after it to flush it, so it is added here, and a shape
    // without records still gets one layer.
    shape.layers.push_back(builder.finish());
    return shape;
}

// Covers the control boxes of all paths, with lines widened by half their width. Control points
// count too, so the box can be larger than the curves themselves.
Box measureShape(const Shape& shape) {
    Box box;
    for (const ShapeLayer& layer : shape.layers) {
        for (const Path& path : layer.fills)
            box.add(path.controlBox());
        for (size_t i = 0; i < layer.lines.size(); ++i) {
            const double half = i < layer.styles.lines.size() ? layer.styles.lines[i].width / 2 : 0;
            box.add(layer.lines[i].controlBox().grown(half));
        }
    }
    return box;
}

bool Shape::contains(Point p, bool withLines) const {
    // Lines may reach past declared bounds that leave out their width.
    if (!bounds.grown(withLines ? kThinnestHitLine : 0).contains(p))
        return false;
    for (const ShapeLayer& layer : layers) {
        for (size_t i = 0; i < layer.fills.size(); ++i)
            if (layer.fills[i].fillContains(p))
                return true;
        if (!withLines)
            continue;
        for (size_t i = 0; i < layer.lines.size() && i < layer.styles.lines.size(); ++i) {
            // With the minimum of 20 twips, a hairline is hit up to 10 twips to either side.
            const double width = std::max(layer.styles.lines[i].width, kThinnestHitLine);
            if (layer.lines[i].strokeContains(p, width / 2))
                return true;
        }
    }
    return false;
}

int shapeVersion(uint16_t tagCode) {
    switch (tagCode) {
    case TagCode::DefineShape:
        return 1;
    case TagCode::DefineShape2:
        return 2;
    case TagCode::DefineShape3:
        return 3;
    case TagCode::DefineShape4:
        return 4;
    default:
        return 0;
    }
}

Shape parseShape(uint16_t tagCode, std::span<const uint8_t> body) {
    // A tag code that shapeVersion does not know gives 0 and is read as version 1.
    const int version = std::max(1, shapeVersion(tagCode));
    Reader reader(body);
    reader.u16(); // character id
    Rect bounds = reader.rect();
    bool nonZero = false;
    if (version == 4) {
        reader.rect(); // edge bounds
        // Flags: bit 2 asks for non-zero winding fills; the others are
        // stroke scaling hints.
        nonZero = reader.u8() & 0x04;
    }
    ShapeRecords parsed;
    parsed.styleSets.emplace_back();
    readStyleArrays(reader, version, 0, parsed.styleSets.front());
    // A shape that breaks off is still built from the records already read; complete tells the
    // caller about it.
    bool complete = !reader.failed() && readShapeRecords(reader, version, parsed);
    std::vector<StyleSet> sets;
    sets.reserve(parsed.styleSets.size());
    for (auto& s : parsed.styleSets)
        sets.push_back(std::move(s.start));
    Shape shape = buildShape(sets, parsed.records);
    shape.complete = complete;
    if (nonZero) {
        // Each fill's contours are chained with the fill on the same side,
        // so overlapping contours of one fill add up instead of cancelling.
        for (ShapeLayer& layer : shape.layers)
            for (Path& path : layer.fills)
                path.setFillRule(Path::FillRule::NonZero);
    }
    // Declared bounds without width or height are replaced by measured ones, as contains() would
    // otherwise reject points by them.
    shape.bounds =
        bounds.xMax > bounds.xMin && bounds.yMax > bounds.yMin ? Box::of(bounds) : measureShape(shape);
    return shape;
}

} // namespace swf::geometry
