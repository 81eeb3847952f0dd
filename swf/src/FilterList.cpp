/*
 * Turns a counted run of filter records into Filter values, all read through one shared Reader.
 * readFilterList takes the count and calls readFilter for each record, which chooses the fields by
 * the leading kind byte and leaves packed flags and gradient tables to two helpers. A record
 * carries no length of its own, so its fields must be consumed exactly and in order, or the next
 * record would start at the wrong byte. The first failure ends the list, and filters completed
 * before it are still returned.
 */
#include <swf/FilterList.h>

namespace swf {
namespace {

// Flags shared by the shadow, glow and bevel kinds, in their bit order.
void readFlags(Reader& r, Filter& f, bool withOnTop, unsigned passBits) {
    f.inner = r.ub(1);
    f.knockout = r.ub(1);
    f.compositeSource = r.ub(1);
    if (withOnTop)
        f.onTop = r.ub(1);
    // The callers pick passBits so that the flags fill one byte: three flags and 5 bits, or four
    // flags and 4 bits.
    f.passes = static_cast<int>(r.ub(passBits));
    r.alignToByte();
}

void readGradient(Reader& r, Filter& f) {
    uint8_t count = r.u8();
    // An entry takes 4 colour bytes and 1 ratio byte, so a count of 3 needs 15 bytes. The colours
    // all come first, then the ratios, hence two loops.
    if (r.remaining() < count * 5u) {
        r.fail();
        return;
    }
    for (int i = 0; i < count; ++i)
        f.gradientColors.push_back(r.rgba());
    for (int i = 0; i < count; ++i)
        f.gradientRatios.push_back(r.u8());
}

bool readFilter(Reader& r, Filter& f) {
    uint8_t kind = r.u8();
    if (kind > static_cast<uint8_t>(Filter::Kind::GradientBevel)) {
        r.fail();
        return false;
    }
    f.kind = static_cast<Filter::Kind>(kind);
    switch (f.kind) {
    case Filter::Kind::DropShadow:
        f.color = r.rgba();
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        readFlags(r, f, false, 5);
        break;
    case Filter::Kind::Blur:
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.passes = static_cast<int>(r.ub(5));
        r.alignToByte();
        break;
    case Filter::Kind::Glow:
        f.color = r.rgba();
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.strength = r.fixed8();
        readFlags(r, f, false, 5);
        break;
    case Filter::Kind::Bevel:
        // Movies hold the highlight colour first, then the shadow colour.
        f.highlightColor = r.rgba();
        f.color = r.rgba();
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        readFlags(r, f, true, 4);
        break;
    case Filter::Kind::GradientGlow:
    case Filter::Kind::GradientBevel:
        readGradient(r, f);
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        readFlags(r, f, true, 4);
        break;
    case Filter::Kind::Convolution: {
        f.matrixX = r.u8();
        f.matrixY = r.u8();
        f.divisor = r.f32();
        f.bias = r.f32();
        // At most 255 x 255 values, and only allocated once the bytes are known to be there.
        size_t cells = static_cast<size_t>(f.matrixX) * static_cast<size_t>(f.matrixY);
        if (r.remaining() < cells * 4) {
            r.fail();
            break;
        }
        f.convolution.reserve(cells);
        for (size_t i = 0; i < cells; ++i)
            f.convolution.push_back(r.f32());
        f.defaultColor = r.rgba();
        // Six unused bits are read and dropped; with the two flags after them they make up a whole
        // byte, so no alignment is needed.
        r.ub(6);
        f.clamp = r.ub(1);
        f.preserveAlpha = r.ub(1);
        break;
    }
    case Filter::Kind::ColorMatrix:
        for (float& v : f.colorMatrix)
            v = r.f32();
        break;
    case Filter::Kind::DisplacementMap:
        break; // refused above: no record holds it
    }
    // Most reads above go unchecked, so a record cut anywhere is caught here and dropped whole.
    return !r.failed();
}

} // namespace

std::vector<Filter> readFilterList(Reader& reader) {
    std::vector<Filter> filters;
    uint8_t count = reader.u8();
    for (int i = 0; i < count && !reader.failed(); ++i) {
        Filter f;
        if (!readFilter(reader, f))
            break;
        filters.push_back(std::move(f));
    }
    return filters;
}

} // namespace swf
