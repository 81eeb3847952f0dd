/*
 * Packs integers, fixed-point numbers and bit fields into a growing byte vector, and builds
 * rectangles, matrices and colour transforms from them. Bit fields collect in a one-byte buffer
 * that moves to the vector when its eighth bit arrives. Whole-byte writes align first, so they can
 * follow a bit field directly, but splitting one packed record with them inserts padding.
 */
#include <swf/testing/BitWriter.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace swf::testing {

BitWriter& BitWriter::u8(uint8_t v) {
    align();
    m_data.push_back(v);
    return *this;
}

// Low byte first: 0x1234 is stored as 34 12.
BitWriter& BitWriter::u16(uint16_t v) {
    return u8(v & 0xff).u8(static_cast<uint8_t>(v >> 8));
}
BitWriter& BitWriter::u32(uint32_t v) {
    return u16(v & 0xffff).u16(static_cast<uint16_t>(v >> 16));
}
BitWriter& BitWriter::f32(float v) {
    return u32(std::bit_cast<uint32_t>(v));
}
// 1.5 becomes 384, stored as 80 01. The value must lie in the signed 8.8 range, from -128 to just
// under 128.
BitWriter& BitWriter::fixed8(double v) {
    return s16(static_cast<int16_t>(std::lround(v * 256)));
}
BitWriter& BitWriter::fixed16(double v) {
    return u32(static_cast<uint32_t>(std::lround(v * 65536)));
}

BitWriter& BitWriter::bytes(std::span<const uint8_t> data) {
    align();
    m_data.insert(m_data.end(), data.begin(), data.end());
    return *this;
}

BitWriter& BitWriter::cString(std::string_view text) {
    align();
    m_data.insert(m_data.end(), text.begin(), text.end());
    return u8(0);
}

BitWriter& BitWriter::rgb(Rgba c) {
    return u8(c.r).u8(c.g).u8(c.b);
}
BitWriter& BitWriter::rgba(Rgba c) {
    return rgb(c).u8(c.a);
}

// Takes the low bits of value from the highest down, ignoring anything above them. A width of 0
// writes nothing; the shift requires a width of at most 32.
BitWriter& BitWriter::ub(uint32_t value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) {
        m_bitBuffer = static_cast<uint8_t>((m_bitBuffer << 1) | ((value >> i) & 1u));
        if (++m_bitCount == 8) {
            m_data.push_back(m_bitBuffer);
            m_bitBuffer = 0;
            m_bitCount = 0;
        }
    }
    return *this;
}

BitWriter& BitWriter::sb(int32_t value, unsigned bits) {
    return ub(static_cast<uint32_t>(value), bits);
}

BitWriter& BitWriter::fb(double value, unsigned bits) {
    return sb(static_cast<int32_t>(std::lround(value * 65536)), bits);
}

// The zero bits go through ub(), whose flush then empties the buffer; with no pending bits nothing
// is added.
BitWriter& BitWriter::align() {
    if (m_bitCount > 0)
        ub(0, 8 - m_bitCount);
    return *this;
}

unsigned BitWriter::signedBits(std::initializer_list<int32_t> values) {
    unsigned bits = 1;
    for (int32_t v : values) {
        // Complementing a negative value gives the bits it needs besides the sign: -128 becomes
        // 127, so 7 + 1 = 8 bits, while 128 needs 9.
        uint32_t magnitude = v < 0 ? ~static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        bits = std::max(bits, static_cast<unsigned>(std::bit_width(magnitude)) + 1);
    }
    return bits;
}

unsigned BitWriter::unsignedBits(std::initializer_list<uint32_t> values) {
    // Starts at 0, so a field that only ever holds 0 takes no space.
    unsigned bits = 0;
    for (uint32_t v : values)
        bits = std::max(bits, static_cast<unsigned>(std::bit_width(v)));
    return bits;
}

BitWriter& BitWriter::rect(const Rect& r) {
    align();
    // All four sides share one width, stored in 5 bits, so it can be at most 31. For {0, 2000, 0,
    // 400} it is 12.
    unsigned bits = signedBits({r.xMin, r.xMax, r.yMin, r.yMax});
    ub(bits, 5).sb(r.xMin, bits).sb(r.xMax, bits).sb(r.yMin, bits).sb(r.yMax, bits);
    return align();
}

BitWriter& BitWriter::matrix(const Matrix& m) {
    align();
    auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536)); };
    // Scale and rotation are left out when they are identity; the translation is always present,
    // with width 0 for none. An identity matrix is thus 7 zero bits, padded to a single 0 byte.
    bool hasScale = m.a != 1 || m.d != 1;
    ub(hasScale, 1);
    if (hasScale) {
        unsigned bits = signedBits({fixed(m.a), fixed(m.d)});
        ub(bits, 5).sb(fixed(m.a), bits).sb(fixed(m.d), bits);
    }
    bool hasRotate = m.b != 0 || m.c != 0;
    ub(hasRotate, 1);
    if (hasRotate) {
        unsigned bits = signedBits({fixed(m.b), fixed(m.c)});
        ub(bits, 5).sb(fixed(m.b), bits).sb(fixed(m.c), bits);
    }
    auto tx = static_cast<int32_t>(std::lround(m.tx));
    auto ty = static_cast<int32_t>(std::lround(m.ty));
    unsigned bits = (tx == 0 && ty == 0) ? 0 : signedBits({tx, ty});
    ub(bits, 5).sb(tx, bits).sb(ty, bits);
    return align();
}

BitWriter& BitWriter::colorTransform(const ColorTransform& t, bool withAlpha) {
    align();
    bool hasMult = t.rMult != 256 || t.gMult != 256 || t.bMult != 256 || (withAlpha && t.aMult != 256);
    bool hasAdd = t.rAdd != 0 || t.gAdd != 0 || t.bAdd != 0 || (withAlpha && t.aAdd != 0);
    unsigned bits = signedBits({t.rMult, t.gMult, t.bMult, t.aMult, t.rAdd, t.gAdd, t.bAdd, t.aAdd});
    // The add flag precedes the multiply flag, yet the multipliers are written before the offsets.
    ub(hasAdd, 1).ub(hasMult, 1).ub(bits, 4);
    if (hasMult) {
        sb(t.rMult, bits).sb(t.gMult, bits).sb(t.bMult, bits);
        if (withAlpha)
            sb(t.aMult, bits);
    }
    if (hasAdd) {
        sb(t.rAdd, bits).sb(t.gAdd, bits).sb(t.bAdd, bits);
        if (withAlpha)
            sb(t.aAdd, bits);
    }
    return align();
}

// Pads the last byte so that no pending bits are lost; the reference is valid only as long as the
// writer lives.
const std::vector<uint8_t>& BitWriter::data() {
    align();
    return m_data;
}

} // namespace swf::testing
