#pragma once

#include <glidebar/PropertyBag.h>

#include <cstdint>

// Conversions of values read from a property bag. A value of the wrong kind
// is error 13; a number that does not fit the target is error 6.
namespace glidebar::detail {

Result<bool> toBoolean(const PropertyValue& value);
Result<std::int32_t> toInt32(const PropertyValue& value);
Result<std::int16_t> toInt16(const PropertyValue& value);
Result<PictureRef> toPicture(const PropertyValue& value);

} // namespace glidebar::detail
