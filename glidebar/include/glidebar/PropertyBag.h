#pragma once

#include <glidebar/Export.h>
#include <glidebar/Picture.h>
#include <glidebar/Result.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace glidebar {

// A typed value in a property bag. monostate is the empty value.
using PropertyValue =
    std::variant<std::monostate, bool, std::int16_t, std::int32_t, double, std::string, PictureRef>;

// The host's keyed store of a control's saved state. The storage format is
// the host's. Keys compare without regard to case. A write whose value equals
// its default stores nothing (and removes an earlier value); a read of an
// absent key yields the default. A failed read or write returns the error
// that the control then reports from LoadState or SaveState.
class GLIDEBAR_API PropertyBag {
  public:
    virtual ~PropertyBag() = default;

    virtual Result<PropertyValue> read(std::string_view key, const PropertyValue& defaultValue) = 0;
    virtual Status write(std::string_view key, const PropertyValue& value,
                         const PropertyValue& defaultValue) = 0;
};

} // namespace glidebar
