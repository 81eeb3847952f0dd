/*
 * Encodes single filter records, each led by its type byte, and joins them into a counted list.
 * Every record ends on a whole byte, so the list can append them unchanged.
 */
#include <swf/testing/BitWriter.h>
#include <swf/testing/Filters.h>

namespace swf::testing {

std::vector<uint8_t> blurFilter(double blurX, double blurY, int passes) {
    BitWriter w;
    // The pass count fills the top 5 bits and so must be 0 to 31; 1 pass gives 0x08.
    w.u8(1).fixed16(blurX).fixed16(blurY).ub(static_cast<uint32_t>(passes), 5).ub(0, 3);
    return w.data();
}

std::vector<uint8_t> dropShadowFilter(Rgba color, double blurX, double blurY, double angle, double distance,
                                      double strength, bool inner, bool knockout, int passes) {
    BitWriter w;
    w.u8(0).rgba(color).fixed16(blurX).fixed16(blurY).fixed16(angle).fixed16(distance).fixed8(strength);
    // Three flags and 5 pass bits make exactly one byte; 1 pass with neither inner nor knockout
    // gives 0x21.
    w.ub(inner, 1).ub(knockout, 1).ub(1, 1).ub(static_cast<uint32_t>(passes), 5);
    return w.data();
}

std::vector<uint8_t> colorMatrixFilter(std::span<const float> matrix20) {
    BitWriter w;
    w.u8(6);
    // A short matrix is filled up with zeros and extra entries are ignored, keeping the record at
    // 81 bytes.
    for (size_t i = 0; i < 20; ++i)
        w.f32(i < matrix20.size() ? matrix20[i] : 0.0f);
    return w.data();
}

std::vector<uint8_t> filterList(std::initializer_list<std::vector<uint8_t>> filters) {
    BitWriter w;
    w.u8(static_cast<uint8_t>(filters.size()));
    for (const auto& f : filters)
        w.bytes(f);
    return w.data();
}

} // namespace swf::testing
