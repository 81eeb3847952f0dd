#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <swf/Result.h>

namespace swf::detail {

// Inflates a zlib stream into at most maxOutput bytes. A stream that breaks off
// or turns corrupt keeps what was inflated before; only a stream that yields
// nothing, or one that would exceed maxOutput, is an error.
Result<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> input, size_t maxOutput);

// Decodes a raw LZMA stream given its 5 property bytes, with the same rules.
// expectedSize is a hint for where the data ends (0 when unknown); the decoder
// never allocates by it.
Result<std::vector<uint8_t>> decodeLzma(std::span<const uint8_t> properties, std::span<const uint8_t> input,
                                        uint64_t expectedSize, size_t maxOutput);

} // namespace swf::detail
