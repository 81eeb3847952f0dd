#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <swf/Types.h>

namespace swf {

// The one bounds-checked reader for untrusted bytes. Every read checks what is
// left; the first read past the end puts the reader into a failed state in
// which every later read returns zero, so a parser can read a whole record and
// check failed() once. Nothing here throws or indexes past the span.
class Reader {
  public:
    Reader() = default;
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }
    size_t position() const { return m_pos; }
    size_t size() const { return m_bytes.size(); }
    size_t remaining() const { return m_failed ? 0 : m_bytes.size() - m_pos; }
    bool atEnd() const { return remaining() == 0; }
    std::span<const uint8_t> bytes() const { return m_bytes; }

    // Moves to an absolute offset; an offset past the end fails the reader.
    void seek(size_t offset);
    void skip(size_t count);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int8_t s8() { return static_cast<int8_t>(u8()); }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    float f32();
    double f64();          // the SWF double: two little-endian 32-bit halves, high half first
    double fixed8();       // 8.8 signed fixed point
    double fixed16();      // 16.16 signed fixed point
    uint32_t encodedU32(); // variable-length, 7 bits a byte

    // A slice of the next count bytes, or an empty span (and failed) if fewer are left.
    std::span<const uint8_t> take(size_t count);
    // Bytes up to a NUL (which is consumed, not returned). No NUL before the end fails.
    std::string cString();
    // A string of a given length (length prefixed strings of fonts and labels).
    std::string fixedString(size_t length);

    // Bit fields: read MSB first, starting at the current byte. Any byte-aligned
    // read first drops the rest of a partly read byte.
    uint32_t ub(unsigned bits);
    int32_t sb(unsigned bits);
    double fb(unsigned bits); // 16.16 fixed point in a signed bit field
    void alignToByte() { m_bitCount = 0; }

    // Common records.
    Rect rect();
    Matrix matrix();
    Rgba rgb();
    Rgba rgba();
    Rgba argb();
    ColorTransform colorTransform(bool withAlpha);

  private:
    bool need(size_t count);

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    uint8_t m_bitBuffer = 0;
    unsigned m_bitCount = 0;
    bool m_failed = false;
};

} // namespace swf
