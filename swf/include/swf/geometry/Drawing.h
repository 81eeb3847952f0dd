#pragma once

#include <cstdint>
#include <optional>

#include <swf/geometry/Shape.h>

namespace swf::geometry {

// What a script draws into a clip, edge by edge: kept as a Shape so that it
// renders, hit-tests and measures as authored shapes do. Each fill begun
// starts a layer of its own (the fill under the lines drawn while it is
// open), so later drawing lies above earlier drawing. Points are in twips.
class Drawing {
  public:
    Drawing();
    // A copy is another drawing with its own id.
    Drawing(const Drawing& other);
    Drawing& operator=(const Drawing& other);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control, Point p);
    // Ends the fill in progress, if any, and starts one at the pen.
    void beginFill(const FillStyle& fill);
    // Closes the fill in progress back to where its contour started; the
    // closing edge is stroked with the line style in force.
    void endFill();
    // Edges drawn from now on are stroked with `style`, or not at all.
    void setLineStyle(const std::optional<LineStyle>& style);
    // Forgets everything drawn, the fill and the line style; the pen goes to 0,0.
    void clear();

    // bounds holds every point drawn, lines widened by half their width.
    const Shape& shape() const { return m_shape; }
    bool isEmpty() const { return m_shape.layers.empty(); }
    Point pen() const { return m_pen; }
    const std::optional<LineStyle>& lineStyle() const { return m_line; }
    bool filling() const { return m_filling; }
    // Identifies this drawing as it is now: another drawing or any edit
    // gives another pair, so what is made of it can be kept until it changes.
    uint64_t id() const { return m_id; }
    uint64_t version() const { return m_version; }

  private:
    void addEdge(Point control, Point to, bool curve);
    // Closes the fill's contour in progress with a stroked edge to its start.
    void closeContour();
    ShapeLayer& layer();
    Path* linePath();

    Shape m_shape;
    Point m_pen;
    bool m_filling = false;
    bool m_contourOpen = false; // the fill's current contour has edges
    Point m_contourStart;
    bool m_newLayer = true; // the next line opens a layer above what is drawn
    std::optional<LineStyle> m_line;
    int m_lineIndex = -1;     // the line style's entry in the current layer; -1: none yet
    bool m_lineAtPen = false; // the line path ends where the pen is
    size_t m_edges = 0;
    uint64_t m_id;
    uint64_t m_version = 0;
};

} // namespace swf::geometry
