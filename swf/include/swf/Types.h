#pragma once

#include <cstdint>

namespace swf {

// Coordinates are in twips (1/20 pixel) unless a name says otherwise.
struct Rect {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;

    int32_t width() const { return xMax - xMin; }
    int32_t height() const { return yMax - yMin; }
};

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Affine transform as stored in a MATRIX record: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// a, b, c, d are plain factors (the 16.16 values already divided); tx, ty in twips.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix operator*(const Matrix& inner) const {
        // this applied after inner
        return Matrix{a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                      a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                      a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// Colour transform: channel' = channel * mult / 256 + add, clamped to 0..255.
struct ColorTransform {
    int16_t rMult = 256, gMult = 256, bMult = 256, aMult = 256;
    int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

    ColorTransform operator*(const ColorTransform& inner) const {
        // this applied after inner
        auto mul = [](int m1, int m2) { return static_cast<int16_t>(m1 * m2 / 256); };
        auto add = [](int m1, int a1, int a2) { return static_cast<int16_t>(a2 * m1 / 256 + a1); };
        return ColorTransform{mul(rMult, inner.rMult),      mul(gMult, inner.gMult),
                              mul(bMult, inner.bMult),      mul(aMult, inner.aMult),
                              add(rMult, rAdd, inner.rAdd), add(gMult, gAdd, inner.gAdd),
                              add(bMult, bAdd, inner.bAdd), add(aMult, aAdd, inner.aAdd)};
    }
    bool isIdentity() const {
        return rMult == 256 && gMult == 256 && bMult == 256 && aMult == 256 && rAdd == 0 && gAdd == 0 &&
               bAdd == 0 && aAdd == 0;
    }
    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

} // namespace swf
