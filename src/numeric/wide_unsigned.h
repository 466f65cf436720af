// Unsigned integers of a fixed number of 64-bit words, for exact sums too
// wide for 128 bits (the measures' sums of squares over many runs):
// addition, subtraction and multiplication modulo 2^(64 W), which the
// callers' bounds keep clear of, comparison, and exact conversions to
// decimal text and to the nearest double.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/uint128.h"

namespace vellamir {

template <std::size_t W>
struct WideUnsigned {
  std::array<std::uint64_t, W> words{};  // the least significant first

  static constexpr WideUnsigned Of(std::uint64_t value) {
    WideUnsigned wide;
    wide.words[0] = value;
    return wide;
  }
  constexpr bool IsZero() const {
    for (const std::uint64_t word : words) {
      if (word != 0) return false;
    }
    return true;
  }
  // value x 2^shift, the bits shifted past the top lost.
  constexpr WideUnsigned ShiftedLeft(unsigned shift) const {
    WideUnsigned shifted;
    const std::size_t whole = shift / 64;
    const unsigned part = shift % 64;
    for (std::size_t i = W; i-- > whole;) {
      std::uint64_t word = words[i - whole] << part;
      if (part != 0 && i > whole) word |= words[i - whole - 1] >> (64 - part);
      shifted.words[i] = word;
    }
    return shifted;
  }

  friend constexpr bool operator==(const WideUnsigned&, const WideUnsigned&) = default;
  friend constexpr std::strong_ordering operator<=>(const WideUnsigned& a, const WideUnsigned& b) {
    for (std::size_t i = W; i-- > 0;) {
      if (a.words[i] != b.words[i]) return a.words[i] <=> b.words[i];
    }
    return std::strong_ordering::equal;
  }
  friend constexpr WideUnsigned operator+(const WideUnsigned& a, const WideUnsigned& b) {
    WideUnsigned sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < W; ++i) {
      const std::uint64_t partial = a.words[i] + carry;
      carry = partial < carry ? 1 : 0;
      sum.words[i] = partial + b.words[i];
      carry += sum.words[i] < partial ? 1 : 0;
    }
    return sum;
  }
  friend constexpr WideUnsigned operator-(const WideUnsigned& a, const WideUnsigned& b) {
    WideUnsigned difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < W; ++i) {
      const std::uint64_t subtrahend = b.words[i] + borrow;
      const bool wrapped = subtrahend < borrow;  // b's word was all ones and a borrow came in
      difference.words[i] = a.words[i] - subtrahend;
      borrow = wrapped || a.words[i] < subtrahend ? 1 : 0;
    }
    return difference;
  }
  friend constexpr WideUnsigned operator*(const WideUnsigned& a, const WideUnsigned& b) {
    WideUnsigned product;
    for (std::size_t i = 0; i < W; ++i) {
      if (a.words[i] == 0) continue;
      std::uint64_t carry = 0;
      for (std::size_t j = 0; i + j < W; ++j) {
        UInt128 term = MultiplyWide(a.words[i], b.words[j]);
        term += UInt128{0, product.words[i + j]};
        term += UInt128{0, carry};
        product.words[i + j] = term.low;
        carry = term.high;
      }
    }
    return product;
  }
  constexpr WideUnsigned& operator+=(const WideUnsigned& b) { return *this = *this + b; }

  // Divides by a small number in place; returns the remainder.
  constexpr std::uint32_t DivideInPlace(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = W; i-- > 0;) {
      std::uint64_t quotient = 0;
      // In 32-bit halves, so that every partial dividend fits 64 bits.
      for (int shift = 32; shift >= 0; shift -= 32) {
        const std::uint64_t part = (remainder << 32) | ((words[i] >> shift) & 0xFFFFFFFFULL);
        quotient |= (part / divisor) << shift;
        remainder = part % divisor;
      }
      words[i] = quotient;
    }
    return static_cast<std::uint32_t>(remainder);
  }
};

template <std::size_t W>
std::string ToDecimal(WideUnsigned<W> value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value.DivideInPlace(10)));
  } while (!value.IsZero());
  return digits;
}

// Plain decimal digits of a value below 10^(19 W), which fits; nothing for
// any other text.
template <std::size_t W>
std::optional<WideUnsigned<W>> WideFromDecimal(std::string_view text) {
  if (text.empty() || text.size() > 19 * W) return std::nullopt;
  WideUnsigned<W> value;
  const WideUnsigned<W> ten = WideUnsigned<W>::Of(10);
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * ten + WideUnsigned<W>::Of(static_cast<std::uint64_t>(c - '0'));
  }
  return value;
}

// The nearest double, ties to even: the top 64 bits with a sticky bit for
// everything below them round to 53 bits as the whole value does, and the
// scaling is exact.
template <std::size_t W>
double ToDouble(const WideUnsigned<W>& value) {
  std::size_t top = W;
  while (top > 0 && value.words[top - 1] == 0) --top;
  if (top == 0) return 0.0;
  if (top == 1) return static_cast<double>(value.words[0]);
  const std::size_t high = top - 1;
  const int lead = std::countl_zero(value.words[high]);
  const std::uint64_t below = value.words[high - 1];
  std::uint64_t bits = lead == 0 ? value.words[high] : (value.words[high] << lead) | (below >> (64 - lead));
  bool sticky = lead != 0 && (below << lead) != 0;
  for (std::size_t i = 0; i + 1 < high && !sticky; ++i) sticky = value.words[i] != 0;
  if (lead == 0 && below != 0) sticky = true;
  if (sticky) bits |= 1;
  return std::ldexp(static_cast<double>(bits), static_cast<int>(64 * (high - 1)) + (64 - lead));
}

}  // namespace vellamir
