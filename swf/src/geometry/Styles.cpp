/*
 * Reads fill and line style arrays and blends two styles for a morph. readStyleArrays serves plain
 * and morph shapes alike: in a morph each value is stored as a start and end pair, and both go
 * into lists of equal length. Otherwise the end lists stay empty. The interpolate functions take
 * what cannot be blended, such as the fill type or line caps, from the first style.
 */
#include <swf/geometry/Styles.h>

#include <algorithm>
#include <cmath>

namespace swf::geometry {

namespace {

Rgba readColor(Reader& reader, bool alpha) {
    return alpha ? reader.rgba() : reader.rgb();
}

// A byte of 0xff announces a 16-bit count when extended is set, so 0xff followed by 300 gives 300.
// Otherwise 0xff simply means 255.
size_t readCount(Reader& reader, bool extended) {
    size_t count = reader.u8();
    if (count == 0xff && extended)
        count = reader.u16();
    return count;
}

void readGradient(Reader& reader, bool alpha, bool morph, bool focal, Gradient& start, Gradient& end) {
    uint8_t head = reader.u8();
    // The top two bits hold the spread, the next two the colour mode and the low four the stop
    // count. A head of 0x53 gives spread 1, linear RGB and 3 stops. A spread of 3 is brought down
    // to 2 by the cast's guard.
    start.spread = static_cast<Gradient::Spread>(std::min<uint8_t>((head >> 6) & 3, 2));
    start.linearRgb = ((head >> 4) & 3) == 1;
    unsigned count = head & 0x0f;
    for (unsigned i = 0; i < count && !reader.failed(); ++i) {
        GradientStop s;
        s.ratio = reader.u8();
        s.color = readColor(reader, alpha);
        start.stops.push_back(s);
        // Morph stops alternate, each start stop being followed by its end stop, so both must be
        // read in the same pass.
        if (morph) {
            GradientStop e;
            e.ratio = reader.u8();
            e.color = readColor(reader, true);
            end.stops.push_back(e);
        }
    }
    if (focal) {
        start.focal = std::clamp(reader.fixed8(), -1.0, 1.0);
        if (morph)
            end.focal = std::clamp(reader.fixed8(), -1.0, 1.0);
    }
    end.spread = start.spread;
    end.linearRgb = start.linearRgb;
}

// For a plain gradient, end gets neither the matrix nor the stops. Callers must not rely on end
// unless morph is set; readLineStyle copies start.fill over it for that reason.
void readFillStyle(Reader& reader, int shapeVersion, bool morph, FillStyle& start, FillStyle& end) {
    bool alpha = morph || shapeVersion >= 3;
    start.type = reader.u8();
    end.type = start.type;
    if (start.type == FillStyle::Solid) {
        start.color = readColor(reader, alpha);
        end.color = morph ? readColor(reader, true) : start.color;
    } else if (start.isGradient()) {
        start.matrix = reader.matrix();
        if (morph)
            end.matrix = reader.matrix();
        readGradient(reader, alpha, morph, start.type == FillStyle::Focal, start.gradient, end.gradient);
    } else if (start.isBitmap()) {
        start.bitmapId = end.bitmapId = reader.u16();
        start.matrix = reader.matrix();
        end.matrix = morph ? reader.matrix() : start.matrix;
    } else {
        // An unknown fill kind has no known length, so nothing after it can be read.
        reader.fail();
    }
}

LineStyle::Cap toCap(uint32_t v) {
    return v <= 2 ? static_cast<LineStyle::Cap>(v) : LineStyle::Cap::Round;
}

void readLineStyle(Reader& reader, int shapeVersion, int morphVersion, LineStyle& start, LineStyle& end) {
    bool morph = morphVersion != 0;
    bool alpha = morph || shapeVersion >= 3;
    start.width = reader.u16();
    end.width = morph ? reader.u16() : start.width;
    bool style2 = morphVersion == 2 || (!morph && shapeVersion >= 4);
    if (!style2) {
        start.color = readColor(reader, alpha);
        end.color = morph ? readColor(reader, true) : start.color;
        return;
    }
    // These fields fill 16 bits from here to the end cap, so even the unused ones must be read,
    // and in this order.
    start.startCap = toCap(reader.ub(2));
    uint32_t join = reader.ub(2);
    start.join = join <= 2 ? static_cast<LineStyle::Join>(join) : LineStyle::Join::Round;
    start.hasFill = reader.ub(1);
    start.noHScale = reader.ub(1);
    start.noVScale = reader.ub(1);
    reader.ub(1); // pixel hinting: snapping is not done here
    reader.ub(5);
    start.noClose = reader.ub(1);
    start.endCap = toCap(reader.ub(2));
    // The limit is stored for miter joins alone; reading it for another join would shift
    // everything after it.
    if (start.join == LineStyle::Join::Miter)
        start.miterLimit = reader.fixed8();
    if (start.hasFill) {
        readFillStyle(reader, 4, morph, start.fill, end.fill);
        // A line with a fill has no colour in the data, so opaque black is set for it.
        start.color = end.color = Rgba{0, 0, 0, 255};
    } else {
        start.color = readColor(reader, true);
        end.color = morph ? readColor(reader, true) : start.color;
    }
    FillStyle endFill = end.fill;
    double endWidth = end.width;
    Rgba endColor = end.color;
    // Caps, join and flags are stored once for both ends of a morph. Copying start brings them
    // over but also overwrites what was read for end, hence the three values saved above.
    end = start;
    end.fill = morph ? endFill : start.fill;
    end.width = endWidth;
    end.color = endColor;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Halfway from 10 to 13 is 11.5, which gives 11.
uint8_t lerp8(uint8_t a, uint8_t b, double t) {
    // Truncated like the gradient ramps: the reference images agree.
    return static_cast<uint8_t>(std::clamp(std::floor(lerp(a, b, t)), 0.0, 255.0));
}

Rgba lerpColor(Rgba a, Rgba b, double t) {
    return Rgba{lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

// Each component is blended by itself, so a half turn does not rotate: scales going from 1 to -1
// are both 0 at t = 0.5, and the matrix has no inverse there.
Matrix lerpMatrix(const Matrix& a, const Matrix& b, double t) {
    return Matrix{lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
                  lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

} // namespace

void readStyleArrays(Reader& reader, int shapeVersion, int morphVersion, MorphStyleSet& out) {
    bool morph = morphVersion != 0;
    bool extended = morph || shapeVersion >= 2;
    size_t fillCount = readCount(reader, extended);
    for (size_t i = 0; i < fillCount && !reader.failed(); ++i) {
        FillStyle s, e;
        readFillStyle(reader, shapeVersion, morph, s, e);
        // A style that broke off is dropped, so the lists hold complete ones. The line count lies
        // after the fills and cannot be found if they fail.
        if (reader.failed())
            break;
        out.start.fills.push_back(std::move(s));
        if (morph)
            out.end.fills.push_back(std::move(e));
    }
    if (reader.failed())
        return;
    size_t lineCount = readCount(reader, extended);
    for (size_t i = 0; i < lineCount && !reader.failed(); ++i) {
        LineStyle s, e;
        readLineStyle(reader, shapeVersion, morphVersion, s, e);
        if (reader.failed())
            break;
        out.start.lines.push_back(std::move(s));
        if (morph)
            out.end.lines.push_back(std::move(e));
    }
}

FillStyle interpolate(const FillStyle& a, const FillStyle& b, double t) {
    FillStyle r = a;
    r.color = lerpColor(a.color, b.color, t);
    r.matrix = lerpMatrix(a.matrix, b.matrix, t);
    r.gradient.focal = lerp(a.gradient.focal, b.gradient.focal, t);
    // Stops are paired by position, and extra ones in the longer gradient are dropped.
    size_t n = std::min(a.gradient.stops.size(), b.gradient.stops.size());
    r.gradient.stops.resize(n);
    for (size_t i = 0; i < n; ++i) {
        r.gradient.stops[i].ratio = lerp8(a.gradient.stops[i].ratio, b.gradient.stops[i].ratio, t);
        r.gradient.stops[i].color = lerpColor(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return r;
}

LineStyle interpolate(const LineStyle& a, const LineStyle& b, double t) {
    LineStyle r = a;
    r.width = lerp(a.width, b.width, t);
    r.color = lerpColor(a.color, b.color, t);
    if (a.hasFill)
        r.fill = interpolate(a.fill, b.fill, t);
    return r;
}

} // namespace swf::geometry
