#pragma once

#include <algorithm>

#include <swf/Types.h>

namespace swf::geometry {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

inline Point apply(const Matrix& m, Point p) {
    return Point{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// The inverse transform; false (and out untouched) when the matrix squashes
// the plane to a line or a point, which has no inverse.
bool invert(const Matrix& m, Matrix& out);

// An axis-aligned box in twips that starts empty and grows by points.
struct Box {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    bool empty = true;

    static Box of(const Rect& r) {
        Box b;
        b.add(Point{static_cast<double>(r.xMin), static_cast<double>(r.yMin)});
        b.add(Point{static_cast<double>(r.xMax), static_cast<double>(r.yMax)});
        return b;
    }
    void add(Point p) {
        if (empty) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            empty = false;
            return;
        }
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    void add(const Box& other) {
        if (other.empty)
            return;
        add(Point{other.xMin, other.yMin});
        add(Point{other.xMax, other.yMax});
    }
    // The box of other's four corners after m.
    void add(const Box& other, const Matrix& m) {
        if (other.empty)
            return;
        add(apply(m, Point{other.xMin, other.yMin}));
        add(apply(m, Point{other.xMax, other.yMin}));
        add(apply(m, Point{other.xMin, other.yMax}));
        add(apply(m, Point{other.xMax, other.yMax}));
    }
    Box grown(double by) const {
        return empty ? *this : Box{xMin - by, yMin - by, xMax + by, yMax + by, false};
    }
    bool contains(Point p) const {
        return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    double width() const { return empty ? 0 : xMax - xMin; }
    double height() const { return empty ? 0 : yMax - yMin; }
};

} // namespace swf::geometry
