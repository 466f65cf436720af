// The native 80-bit `long double` of x86-64 as an oracle for Extended: both
// hold the same bits, so every operation can be compared bit for bit. Where
// the platform's `long double` is another type, HasNativeOracle() is false
// and the comparisons are skipped.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/runtime/extended.h"

namespace vellamir::testing {

constexpr bool HasNativeOracle() {
  return std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
}

// Meaningful only where HasNativeOracle() holds.
inline long double ToNative(Extended value) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = value.Significand();
  const std::uint16_t signExponent = value.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double native = 0;
  std::memcpy(&native, bytes, sizeof native < sizeof bytes ? sizeof native : sizeof bytes);
  return native;
}

inline Extended FromNative(long double native) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &native, sizeof native);
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return Extended::FromBits(signExponent, significand);
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs every operation of Extended on a and b and on the native type, and
// returns a description of the first difference, or an empty text. The
// operands must be canonical encodings (what the operations produce).
inline std::string FirstDifference(Extended a, Extended b) {
  if constexpr (!HasNativeOracle()) {
    return {};
  } else {
    const long double na = ToNative(a);
    const long double nb = ToNative(b);
    if (!SameBits(a * b, FromNative(na * nb))) return "product";
    if (!SameBits(a / b, FromNative(na / nb))) return "quotient";
    if (!SameBits(Sqrt(a), FromNative(std::sqrt(na)))) return "square root";
    if (!SameBits(a.ToDouble(), static_cast<double>(na))) return "conversion to double";
    const double da = a.ToDouble();
    if (!SameBits(Extended::FromDouble(da), FromNative(static_cast<long double>(da)))) return "conversion from double";
    if ((a < b) != (na < nb)) return "less";
    if ((a > b) != (na > nb)) return "greater";
    if ((a == b) != (na == nb)) return "equal";
    if ((a <= b) != (na <= nb)) return "less or equal";
    if ((a == Extended::FromDouble(da)) != (na == static_cast<long double>(da))) return "equal to its double";
    return {};
  }
}

}  // namespace vellamir::testing
