#pragma once

#include <cstdint>
#include <vector>

#include <swf/Reader.h>
#include <swf/Types.h>

namespace swf::geometry {

struct GradientStop {
    uint8_t ratio = 0;
    Rgba color;
};

struct Gradient {
    enum class Spread : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
    Spread spread = Spread::Pad;
    bool linearRgb = false;
    double focal = 0; // -1..1, focal radial gradients only
    std::vector<GradientStop> stops;
};

struct FillStyle {
    enum Type : uint8_t {
        Solid = 0x00,
        Linear = 0x10,
        Radial = 0x12,
        Focal = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        RepeatingHardBitmap = 0x42, // not smoothed
        ClippedHardBitmap = 0x43,
    };
    uint8_t type = Solid;
    Rgba color;
    Matrix matrix; // gradient square or bitmap pixels to shape twips
    Gradient gradient;
    uint16_t bitmapId = 0;

    bool isGradient() const { return type == Linear || type == Radial || type == Focal; }
    bool isBitmap() const { return type >= RepeatingBitmap && type <= ClippedHardBitmap; }
};

struct LineStyle {
    enum class Cap : uint8_t { Round = 0, None = 1, Square = 2 };
    enum class Join : uint8_t { Round = 0, Bevel = 1, Miter = 2 };
    double width = 0; // twips
    Rgba color;
    Cap startCap = Cap::Round;
    Cap endCap = Cap::Round;
    Join join = Join::Round;
    double miterLimit = 3;
    bool noHScale = false;
    bool noVScale = false;
    bool noClose = false;
    bool hasFill = false;
    FillStyle fill;
};

// The styles in force for one part of a shape; a shape starts with one set
// and each new-styles record adds another.
struct StyleSet {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
};

// The two style sets of a morph shape: start and end, entry by entry.
struct MorphStyleSet {
    StyleSet start;
    StyleSet end;
};

// Reads a FILLSTYLEARRAY and LINESTYLEARRAY. shapeVersion is 1..4 (the
// DefineShape number); morphVersion 1 or 2 reads the paired morph forms
// into both sets of `out`, 0 reads plain styles into out.start only. On a
// truncated record the reader is left failed and the sets hold what was read.
void readStyleArrays(Reader& reader, int shapeVersion, int morphVersion, MorphStyleSet& out);

// The style halfway between two morph styles at t (0..1).
FillStyle interpolate(const FillStyle& a, const FillStyle& b, double t);
LineStyle interpolate(const LineStyle& a, const LineStyle& b, double t);

} // namespace swf::geometry
