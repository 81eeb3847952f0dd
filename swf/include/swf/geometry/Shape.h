#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/Reader.h>
#include <swf/geometry/Path.h>
#include <swf/geometry/Styles.h>

namespace swf::geometry {

// One SHAPERECORD with its coordinates made absolute (twips).
struct ShapeRecord {
    enum class Kind : uint8_t { Style, Line, Curve };
    Kind kind = Kind::Style;
    bool hasMove = false;
    bool hasFill0 = false;
    bool hasFill1 = false;
    bool hasLine = false;
    uint32_t fill0 = 0;
    uint32_t fill1 = 0;
    uint32_t line = 0;
    int newStyles = -1; // index of the style set this record brings in
    Point control;      // curves only
    Point to;           // edge end, or the move target
};

// A shape's parsed edges and styles, before they become paths. Morph shapes
// keep this form so that any ratio can be built from it.
struct ShapeRecords {
    std::vector<MorphStyleSet> styleSets; // [0] is the shape's own arrays
    std::vector<ShapeRecord> records;
};

// Records beyond this many are dropped: a bound on memory for absurd shapes.
inline constexpr size_t kMaxShapeRecords = 2'000'000;

// Reads a SHAPE (the fill/line bits byte and the records up to the end
// record). New-styles records read their arrays with shapeVersion and
// append them to out.styleSets. Returns false when the data ended early or
// was malformed; out holds every record read before that point.
bool readShapeRecords(Reader& reader, int shapeVersion, ShapeRecords& out);

// One style set's paths: per fill style a closed path, per line style an
// open path, indices matching the set's arrays (fill style i + 1 of the
// records is fills[i]).
struct ShapeLayer {
    StyleSet styles;
    std::vector<Path> fills;
    std::vector<Path> lines;
};

struct Shape {
    std::vector<ShapeLayer> layers;
    Box bounds;           // twips: the defining tag's, or measured for morphs
    bool complete = true; // false when the tag ended early or was malformed

    // Whether p (shape twips) lies on a fill or on a line's stroke; fills
    // only when a mask's area is wanted.
    bool contains(Point p, bool withLines = true) const;
};

// Turns edge records into paths. Each edge bounds fillStyle1 on its right and
// fillStyle0 on its left; the edges of one fill are chained head to tail into
// closed contours.
Shape buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records);

// The box of a shape's paths, lines widened by half their width.
Box measureShape(const Shape& shape);

// The DefineShape version (1..4) of a tag code, or 0 for other tags.
int shapeVersion(uint16_t tagCode);

// A DefineShape 1-4 body (the character id included). What was read before
// a malformed record is kept and the shape marked incomplete.
Shape parseShape(uint16_t tagCode, std::span<const uint8_t> body);

} // namespace swf::geometry
