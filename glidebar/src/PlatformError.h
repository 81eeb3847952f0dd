#pragma once

#include <glidebar/Error.h>

namespace glidebar {

// The platform error with its standard description and the library as source.
Error platformError(std::int32_t number);

} // namespace glidebar
