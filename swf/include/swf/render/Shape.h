#pragma once

#include <cstdint>
#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <swf/Reader.h>
#include <swf/render/Styles.h>

namespace swf::render {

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
    QPointF control;    // curves only
    QPointF to;         // edge end, or the move target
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

// One style set's paths: per fill style a closed, even-odd path, per line
// style an open path, indices matching the set's arrays.
struct PreparedLayer {
    StyleSet styles;
    std::vector<QPainterPath> fillPaths;
    std::vector<QPainterPath> linePaths;
};

struct PreparedShape {
    std::vector<PreparedLayer> layers;
    QRectF bounds; // twips, from the defining tag
};

// Turns edge records into paths. Each edge bounds fillStyle1 on its right and
// fillStyle0 on its left; the edges of one fill are chained head to tail into
// closed contours.
PreparedShape buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records);

// A plain DefineShape 1-4 body (the character id included).
PreparedShape parseDefineShape(std::span<const uint8_t> body, uint16_t tagCode);

} // namespace swf::render
