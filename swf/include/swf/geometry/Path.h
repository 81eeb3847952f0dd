#pragma once

#include <cstdint>
#include <vector>

#include <swf/geometry/Box.h>

namespace swf::geometry {

// Outlines of straight and quadratic edges in twips. A fill's path is a set
// of closed contours; a line's path is open runs of edges.
class Path {
  public:
    enum class Op : uint8_t { Move, Line, Quad, Close };
    struct Element {
        Op op = Op::Move;
        Point control; // Quad only
        Point to;      // the end point; Close repeats the contour's start
    };
    enum class FillRule : uint8_t { EvenOdd, NonZero };

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point p);
    // Ends the current contour with an edge back to its start when needed.
    void close();

    const std::vector<Element>& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    Point currentPoint() const { return m_elements.empty() ? Point{} : m_elements.back().to; }
    FillRule fillRule() const { return m_rule; }
    void setFillRule(FillRule rule) { m_rule = rule; }
    // The box of every point and control point (curves never leave it).
    const Box& controlBox() const { return m_box; }

    // Whether p lies inside the area the contours enclose under the fill
    // rule; open contours count as closed by a straight edge.
    bool fillContains(Point p) const;
    // Whether p lies within halfWidth of an edge (round caps and joins).
    bool strokeContains(Point p, double halfWidth) const;

  private:
    std::vector<Element> m_elements;
    Box m_box;
    Point m_start;
    FillRule m_rule = FillRule::EvenOdd;
};

} // namespace swf::geometry
