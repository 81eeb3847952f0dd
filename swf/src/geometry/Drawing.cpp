/*
 * Builds a Shape step by step from pen commands. Each beginFill opens a layer holding that one
 * fill, and lines go into the current layer as edges arrive, through addEdge, which also grows the
 * bounds. Changes raise m_version and each object has its own m_id, so the pair tells one state of
 * a drawing from another.
 */
#include <swf/geometry/Drawing.h>

#include <atomic>

namespace swf::geometry {

namespace {

// Edges one drawing keeps at most: a script drawing in an endless loop
// stops growing memory here, far beyond what any movie draws.
constexpr size_t kMaxEdges = 500'000;

uint64_t nextId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

Drawing::Drawing() : m_id(nextId()) {}

Drawing::Drawing(const Drawing& other) {
    *this = other;
}

Drawing& Drawing::operator=(const Drawing& other) {
    // Without this test, assigning a drawing to itself would give it a new id for an unchanged
    // shape.
    if (this == &other)
        return *this;
    m_shape = other.m_shape;
    m_pen = other.m_pen;
    m_filling = other.m_filling;
    m_contourOpen = other.m_contourOpen;
    m_contourStart = other.m_contourStart;
    m_newLayer = other.m_newLayer;
    m_line = other.m_line;
    m_lineIndex = other.m_lineIndex;
    m_lineAtPen = other.m_lineAtPen;
    m_edges = other.m_edges;
    // The copy can change apart from its source, so it needs an id of its own; the version can
    // then start again at 0.
    m_id = nextId();
    m_version = 0;
    return *this;
}

ShapeLayer& Drawing::layer() {
    if (m_newLayer || m_shape.layers.empty()) {
        m_shape.layers.emplace_back();
        m_newLayer = false;
        m_lineIndex = -1;
    }
    return m_shape.layers.back();
}

// The style and its path are added on the first edge, so a style that draws nothing leaves no
// entry. Both vectors grow together, which keeps their indices matching.
Path* Drawing::linePath() {
    if (!m_line)
        return nullptr;
    ShapeLayer& current = layer();
    if (m_lineIndex < 0) {
        current.styles.lines.push_back(*m_line);
        current.lines.emplace_back();
        m_lineIndex = static_cast<int>(current.lines.size()) - 1;
        m_lineAtPen = false;
    }
    return &current.lines[static_cast<size_t>(m_lineIndex)];
}

void Drawing::moveTo(Point p) {
    // A fill's contour is closed, and the closing edge stroked, when the pen jumps.
    closeContour();
    // Set only after the contour is closed, because the closing edge starts at the old pen
    // position.
    m_pen = p;
    m_lineAtPen = false;
    ++m_version;
}

void Drawing::addEdge(Point control, Point to, bool curve) {
    if (m_edges >= kMaxEdges) {
        m_pen = to;
        return;
    }
    ++m_edges;
    ++m_version;
    const Point from = m_pen;
    m_pen = to;
    // While filling, the last layer is the one beginFill pushed: m_newLayer stays false, so
    // linePath adds none on top.
    if (m_filling) {
        Path& fill = m_shape.layers.back().fills.front();
        if (!m_contourOpen) {
            fill.moveTo(from);
            m_contourStart = from;
            m_contourOpen = true;
        }
        curve ? fill.quadTo(control, to) : fill.lineTo(to);
        m_shape.bounds.add(from);
        m_shape.bounds.add(to);
        // The control point bounds the curve loosely: from (0,0) to (100,0) with control (50,80)
        // the curve peaks at 40, but the box reaches 80.
        if (curve)
            m_shape.bounds.add(control);
    }
    if (Path* line = linePath()) {
        if (!m_lineAtPen)
            line->moveTo(from);
        curve ? line->quadTo(control, to) : line->lineTo(to);
        m_lineAtPen = true;
        Box edge;
        edge.add(from);
        edge.add(to);
        if (curve)
            edge.add(control);
        // A stroke lies half on each side of its edge, so a width of 40 grows the box by 20.
        m_shape.bounds.add(edge.grown(m_line->width / 2));
    }
}

void Drawing::lineTo(Point p) {
    addEdge(p, p, false);
}

void Drawing::curveTo(Point control, Point p) {
    addEdge(control, p, true);
}

void Drawing::beginFill(const FillStyle& fill) {
    endFill();
    ShapeLayer added;
    added.styles.fills.push_back(fill);
    added.fills.emplace_back();
    m_shape.layers.push_back(std::move(added));
    m_filling = true;
    m_contourOpen = false;
    m_newLayer = false;
    m_lineIndex = -1;
    ++m_version;
}

void Drawing::closeContour() {
    if (!m_filling || !m_contourOpen)
        return;
    // m_contourOpen must still be true here, or addEdge would start a new contour for the closing
    // edge.
    if (!(m_pen == m_contourStart))
        addEdge(m_contourStart, m_contourStart, false);
    m_shape.layers.back().fills.front().close();
    m_contourOpen = false;
}

void Drawing::endFill() {
    if (!m_filling)
        return;
    closeContour();
    m_filling = false;
    // Lines drawn after the fill lie above it and above its lines.
    m_newLayer = true;
    ++m_version;
}

void Drawing::setLineStyle(const std::optional<LineStyle>& style) {
    m_line = style;
    m_lineIndex = -1;
    ++m_version;
}

// The id stays and the version goes on counting, so an earlier pair of the two does not come back
// for the emptied shape.
void Drawing::clear() {
    m_shape = Shape{};
    m_pen = Point{};
    m_filling = false;
    m_contourOpen = false;
    m_newLayer = true;
    m_line.reset();
    m_lineIndex = -1;
    m_lineAtPen = false;
    m_edges = 0;
    ++m_version;
}

} // namespace swf::geometry
