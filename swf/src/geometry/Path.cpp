/*
 * Stores an outline as a list of move, line, quad and close elements and tests whether a point
 * hits its fill or its stroke. The building methods also grow a box over all points, controls
 * included, which lets both tests reject far points early. The fill test sums signed crossings of
 * a ray towards +x and applies the path's fill rule. The stroke test measures the distance to each
 * segment, cutting curves into chords.
 */
#include <swf/geometry/Path.h>

#include <algorithm>
#include <cmath>

namespace swf::geometry {

namespace {

// Largest distance in twips between a curve and the chords a stroke test
// measures against: a twentieth of a pixel.
constexpr double kStrokeFlatness = 1.0;
// Chords per curve at most, whatever its size.
constexpr int kMaxChords = 64;

Point at(Point p0, Point c, Point p2, double t) {
    const double u = 1 - t;
    return Point{u * u * p0.x + 2 * u * t * c.x + t * t * p2.x,
                 u * u * p0.y + 2 * u * t * c.y + t * t * p2.y};
}

// Signed crossings of the ray from p towards +x with a straight edge. Ends
// count half-open (a vertex on the ray counts once for the two edges at it).
int lineCrossing(Point p, Point a, Point b) {
    // Edges with rising y count +1 and those with falling y count -1. A horizontal edge meets
    // neither condition, so the division never sees a zero height.
    if (a.y <= p.y && p.y < b.y) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        return x > p.x ? 1 : 0;
    }
    if (b.y <= p.y && p.y < a.y) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        return x > p.x ? -1 : 0;
    }
    return 0;
}

// The same for the part of a quadratic between t0 and t1, over which y
// rises or falls throughout.
int monotonicQuadCrossing(Point p, Point p0, Point c, Point p2, double t0, double t1) {
    const Point a = at(p0, c, p2, t0);
    const Point b = at(p0, c, p2, t1);
    int sign = 0;
    if (a.y <= p.y && p.y < b.y)
        sign = 1;
    else if (b.y <= p.y && p.y < a.y)
        sign = -1;
    if (sign == 0)
        return 0;
    const double qa = p0.y - 2 * c.y + p2.y;
    const double qb = 2 * (c.y - p0.y);
    const double qc = p0.y - p.y;
    double t = (t0 + t1) / 2;
    // Without a squared term the curve's y is linear in t, and the quadratic formula would divide
    // by nearly zero.
    if (std::abs(qa) < 1e-12) {
        if (qb != 0)
            t = -qc / qb;
    } else {
        const double root = std::sqrt(std::max(0.0, qb * qb - 4 * qa * qc));
        const double r1 = (-qb + root) / (2 * qa);
        const double r2 = (-qb - root) / (2 * qa);
        const double mid = (t0 + t1) / 2;
        // One root belongs to this part of the curve; the one nearer the middle of the range is
        // taken, and the clamp below absorbs rounding at its ends.
        t = std::abs(r1 - mid) <= std::abs(r2 - mid) ? r1 : r2;
    }
    t = std::clamp(t, t0, t1);
    return at(p0, c, p2, t).x > p.x ? sign : 0;
}

int quadCrossing(Point p, Point p0, Point c, Point p2) {
    // Quick out: the curve lies within its control triangle.
    if ((p.y < p0.y && p.y < c.y && p.y < p2.y) || (p.y > p0.y && p.y > c.y && p.y > p2.y))
        return 0;
    // The ray runs towards +x, so a curve wholly to the left of p, or level with it, cannot be
    // crossed.
    if (p.x >= p0.x && p.x >= c.x && p.x >= p2.x)
        return 0;
    const double denom = p0.y - 2 * c.y + p2.y;
    if (denom != 0) {
        // The y extreme splits the curve into one rising and one falling part, so their sum is -1,
        // 0 or 1. Two crossings cancel to 0, which suits both the winding and the even-odd count.
        const double tExtreme = (p0.y - c.y) / denom;
        if (tExtreme > 0 && tExtreme < 1)
            return monotonicQuadCrossing(p, p0, c, p2, 0, tExtreme) +
                   monotonicQuadCrossing(p, p0, c, p2, tExtreme, 1);
    }
    return monotonicQuadCrossing(p, p0, c, p2, 0, 1);
}

double segmentDistanceSquared(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of no length keeps t at 0, so the result is the distance to its single point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

} // namespace

// Returns false and leaves out untouched when the matrix has no usable inverse. The result is
// built in a local first, so out may be the same object as m. Scales 2 and 4 with translation
// (10,20) invert to scales 0.5 and 0.25 with translation (-5,-5).
bool invert(const Matrix& m, Matrix& out) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return false;
    Matrix r;
    r.a = m.d / det;
    r.b = -m.b / det;
    r.c = -m.c / det;
    r.d = m.a / det;
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    out = r;
    return true;
}

void Path::moveTo(Point p) {
    m_elements.push_back(Element{Op::Move, {}, p});
    m_box.add(p);
    m_start = p;
}

void Path::lineTo(Point p) {
    if (m_elements.empty())
        moveTo(Point{});
    m_elements.push_back(Element{Op::Line, {}, p});
    m_box.add(p);
}

void Path::quadTo(Point control, Point p) {
    if (m_elements.empty())
        moveTo(Point{});
    m_elements.push_back(Element{Op::Quad, control, p});
    m_box.add(control);
    m_box.add(p);
}

void Path::close() {
    if (m_elements.empty() || m_elements.back().op == Op::Close)
        return;
    // The element carries the contour's start as its target, which lets strokeContains treat a
    // close as an ordinary line.
    m_elements.push_back(Element{Op::Close, {}, m_start});
}

bool Path::fillContains(Point p) const {
    if (!m_box.contains(p))
        return false;
    int winding = 0;
    int crossings = 0;
    Point start;
    Point current;
    auto count = [&](int c) {
        winding += c;
        crossings += c != 0;
    };
    for (const Element& e : m_elements) {
        switch (e.op) {
        case Op::Move:
            // Fills treat open contours as closed, so the missing edge back to the start is
            // counted before a new contour begins, and once more after the loop for the last one.
            count(lineCrossing(p, current, start));
            start = current = e.to;
            break;
        case Op::Line:
            count(lineCrossing(p, current, e.to));
            current = e.to;
            break;
        case Op::Quad:
            count(quadCrossing(p, current, e.control, e.to));
            current = e.to;
            break;
        case Op::Close:
            count(lineCrossing(p, current, start));
            current = start;
            break;
        }
    }
    count(lineCrossing(p, current, start));
    return m_rule == FillRule::NonZero ? winding != 0 : (crossings & 1) != 0;
}

bool Path::strokeContains(Point p, double halfWidth) const {
    if (!m_box.grown(halfWidth).contains(p))
        return false;
    const double limit = halfWidth * halfWidth;
    Point current;
    for (const Element& e : m_elements) {
        switch (e.op) {
        case Op::Move:
            current = e.to;
            // A move counts as a dot of radius halfWidth, even when no line follows it.
            if (segmentDistanceSquared(p, current, current) <= limit)
                return true;
            break;
        case Op::Line:
        case Op::Close:
            if (segmentDistanceSquared(p, current, e.to) <= limit)
                return true;
            current = e.to;
            break;
        case Op::Quad: {
            Box hull;
            hull.add(current);
            hull.add(e.control);
            hull.add(e.to);
            if (hull.grown(halfWidth).contains(p)) {
                // A quadratic strays from its chord by a quarter of its
                // second difference; n chords cut that by n squared.
                const double dx = current.x - 2 * e.control.x + e.to.x;
                const double dy = current.y - 2 * e.control.y + e.to.y;
                const double deviation = std::hypot(dx, dy) / 4;
                // The error falls with n squared, so n is the square root of the deviation over
                // the flatness, rounded up. A deviation of 50 twips gives 7.07, hence 8 chords; a
                // straight quad gives 0 and is raised to 1.
                const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / kStrokeFlatness))),
                                         1, kMaxChords);
                Point a = current;
                for (int k = 1; k <= n; ++k) {
                    const Point b = at(current, e.control, e.to, static_cast<double>(k) / n);
                    if (segmentDistanceSquared(p, a, b) <= limit)
                        return true;
                    a = b;
                }
            }
            current = e.to;
            break;
        }
        }
    }
    return false;
}

} // namespace swf::geometry
