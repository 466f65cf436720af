// The growth probability is an 80-bit extended float. On x86-64 with g++ or
// clang that is `long double`; check it at compile time so that a platform or
// a flag that silently narrows it cannot change the model's statistics.
#pragma once

#include <limits>

namespace vellamir {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the growth model needs an 80-bit extended type with a 64-bit mantissa");

#if defined(__FAST_MATH__)
#error "the growth model compares probabilities exactly; never build it with fast-math"
#endif

}  // namespace vellamir
