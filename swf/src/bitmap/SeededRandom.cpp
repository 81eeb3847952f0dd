/*
 * Folds a seed into 1..kModulus - 1 and steps it by a 64-bit product; state 0 would repeat for
 * ever.
 */
#include "SeededRandom.h"

namespace swf::bitmap {

SeededRandom::SeededRandom(int32_t seed) {
    int64_t s = seed > 0 ? int64_t{seed} : 1 - int64_t{seed};
    s %= kModulus;
    m_state = s == 0 ? 1u : static_cast<uint32_t>(s);
}

uint32_t SeededRandom::next() {
    m_state = static_cast<uint32_t>(uint64_t{m_state} * 16807u % kModulus);
    return m_state;
}

} // namespace swf::bitmap
