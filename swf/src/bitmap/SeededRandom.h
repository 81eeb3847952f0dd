#pragma once

#include <cstdint>

namespace swf::bitmap {

// The seeded generator behind a bitmap's noise: the multiplicative
// congruential one with multiplier 16807 modulo 2^31 - 1. Movies rely on a
// seed giving exactly the same picture in every player, so its sequence is
// part of the format rather than a choice of ours.
class SeededRandom {
  public:
    static constexpr uint32_t kModulus = 2147483647u;

    // A seed of zero or below counts as 1 - seed, so every seed gives a
    // state in 1 .. modulus - 1.
    explicit SeededRandom(int32_t seed);

    // The next state, in 1 .. modulus - 1.
    uint32_t next();
    // The next state folded into low .. high (high >= low).
    int nextIn(int low, int high) {
        return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1));
    }

  private:
    uint32_t m_state = 1;
};

} // namespace swf::bitmap
