#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include <swf/Types.h>

namespace swf::testing {

// Single filter records for a PlaceObject3 filter list.
std::vector<uint8_t> blurFilter(double blurX, double blurY, int passes);
std::vector<uint8_t> dropShadowFilter(Rgba color, double blurX, double blurY, double angle, double distance,
                                      double strength, bool inner, bool knockout, int passes);
std::vector<uint8_t> colorMatrixFilter(std::span<const float> matrix20);
// A FILTERLIST of the given records: a count byte, then the records.
std::vector<uint8_t> filterList(std::initializer_list<std::vector<uint8_t>> filters);

} // namespace swf::testing
