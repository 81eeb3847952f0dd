#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <swf/Types.h>

namespace swf::testing {

// Writes little-endian values and MSB-first bit fields, the mirror of
// swf::Reader. A byte-aligned write first pads a partly written byte with zeros.
class BitWriter {
  public:
    BitWriter& u8(uint8_t v);
    BitWriter& u16(uint16_t v);
    BitWriter& u32(uint32_t v);
    BitWriter& s16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    BitWriter& f32(float v);
    BitWriter& fixed8(double v);  // 8.8
    BitWriter& fixed16(double v); // 16.16
    BitWriter& bytes(std::span<const uint8_t> data);
    BitWriter& cString(std::string_view text); // with its NUL
    BitWriter& rgb(Rgba c);
    BitWriter& rgba(Rgba c);

    BitWriter& ub(uint32_t value, unsigned bits);
    BitWriter& sb(int32_t value, unsigned bits);
    BitWriter& fb(double value, unsigned bits); // 16.16 in a signed field
    BitWriter& align();

    // Records; each starts and ends on a byte boundary.
    BitWriter& rect(const Rect& r);
    BitWriter& matrix(const Matrix& m);
    BitWriter& colorTransform(const ColorTransform& t, bool withAlpha);

    // Bits a signed or unsigned field needs to hold every value given.
    static unsigned signedBits(std::initializer_list<int32_t> values);
    static unsigned unsignedBits(std::initializer_list<uint32_t> values);

    const std::vector<uint8_t>& data(); // aligns first
    size_t size() const { return m_data.size(); }

  private:
    std::vector<uint8_t> m_data;
    uint8_t m_bitBuffer = 0;
    unsigned m_bitCount = 0;
};

} // namespace swf::testing
