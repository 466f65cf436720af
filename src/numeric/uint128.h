// 128-bit unsigned integers, as far as the extended arithmetic and the exact
// sums of experiments need them: a 64 x 64 to 128-bit multiply, sums and
// differences, shifts, the split of a shifted value into kept bits, the
// rounding bit and the sticky bit, and exact conversions to decimal text and
// to double. Header-only, for every library that needs it.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(_MSC_VER) && defined(_M_X64) && !defined(__clang__)
#include <intrin.h>
#endif

namespace vellamir {

struct UInt128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend constexpr bool operator==(UInt128, UInt128) = default;
  // Ordered as the numbers are: the high halves first.
  friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b) {
    return a.high != b.high ? a.high <=> b.high : a.low <=> b.low;
  }
};

constexpr UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b);

// a + b and a - b, modulo 2^128.
constexpr UInt128 operator+(UInt128 a, UInt128 b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}
constexpr UInt128 operator-(UInt128 a, UInt128 b) { return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low}; }
constexpr UInt128& operator+=(UInt128& a, UInt128 b) { return a = a + b; }

// The full product, from 32-bit halves: the reference for every platform.
constexpr UInt128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFFULL;
  const std::uint64_t aLow = a & kLow32;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & kLow32;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLow32)};
}

// The full product, with the compiler's own wide multiply where it has one.
constexpr UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Native = unsigned __int128;
  const Native product = static_cast<Native>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#elif defined(_MSC_VER) && defined(_M_X64) && !defined(__clang__)
  if (std::is_constant_evaluated()) return MultiplyWidePortable(a, b);
  std::uint64_t high = 0;
  const std::uint64_t low = _umul128(a, b, &high);
  return {high, low};
#else
  return MultiplyWidePortable(a, b);
#endif
}

// a * b, for a product below 2^128.
constexpr UInt128 operator*(UInt128 a, std::uint64_t b) {
  UInt128 product = MultiplyWide(a.low, b);
  product.high += a.high * b;
  return product;
}

constexpr UInt128 ShiftLeftOne(UInt128 v) { return {(v.high << 1) | (v.low >> 63), v.low << 1}; }

// v >> shift (shift >= 64, so that the kept part fits 64 bits), the highest
// bit shifted out, and whether any lower bit shifted out was set.
struct ShiftedBits {
  std::uint64_t kept = 0;
  bool roundBit = false;
  bool sticky = false;
};

constexpr ShiftedBits ShiftRightForRounding(UInt128 v, int shift) {
  if (shift == 64) return {v.high, (v.low >> 63) != 0, (v.low << 1) != 0};
  if (shift < 128) {
    const int s = shift - 64;
    const std::uint64_t below = (std::uint64_t{1} << (s - 1)) - 1;
    return {v.high >> s, ((v.high >> (s - 1)) & 1) != 0, (v.high & below) != 0 || v.low != 0};
  }
  if (shift == 128) return {0, (v.high >> 63) != 0, (v.high << 1) != 0 || v.low != 0};
  return {0, false, v.high != 0 || v.low != 0};
}

// Divides by a small number in place; returns the remainder.
inline std::uint32_t DivideInPlace(UInt128& value, std::uint32_t divisor) {
  const std::uint64_t highQuotient = value.high / divisor;
  std::uint64_t remainder = value.high % divisor;
  std::uint64_t low = 0;
  // The low word in two 32-bit halves, so every partial dividend fits 64 bits.
  for (int shift = 32; shift >= 0; shift -= 32) {
    const std::uint64_t part = (remainder << 32) | ((value.low >> shift) & 0xFFFFFFFFULL);
    low |= (part / divisor) << shift;
    remainder = part % divisor;
  }
  value = {highQuotient, low};
  return static_cast<std::uint32_t>(remainder);
}

// Exact conversions: decimal text both ways, and to the nearest double.
inline std::string ToDecimal(UInt128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + DivideInPlace(value, 10)));
  } while (value.high != 0 || value.low != 0);
  return digits;
}

inline std::optional<UInt128> FromDecimal(std::string_view text) {
  // Up to 38 digits: below 10^38 < 2^127, so nothing overflows.
  if (text.empty() || text.size() > 38) return std::nullopt;
  UInt128 value;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + UInt128{0, static_cast<std::uint64_t>(c - '0')};
  }
  return value;
}

inline double ToDouble(UInt128 value) {
  if (value.high == 0) return static_cast<double>(value.low);  // rounded once by the conversion
  // The top 64 bits, with a sticky bit for everything below them, round to
  // 53 bits exactly as the whole value does; the scaling is exact.
  const int shift = 64 - std::countl_zero(value.high);  // 1 .. 64
  std::uint64_t top = shift == 64 ? value.high : (value.high << (64 - shift)) | (value.low >> shift);
  const std::uint64_t rest = shift == 64 ? value.low : value.low << (64 - shift);
  if (rest != 0) top |= 1;
  return std::ldexp(static_cast<double>(top), shift);
}

}  // namespace vellamir
