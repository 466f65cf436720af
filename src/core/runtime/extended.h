// The growth probability's number type: a binary floating-point value in the
// 80-bit extended format, computed in integer arithmetic so that every
// processor and compiler gives the very same bits.
//
// Format: a sign bit, a 15-bit biased exponent E (bias 16383) and a 64-bit
// significand m whose top bit is the explicit integer bit.
//   E = 1 .. 32766: normal, top bit of m set, value m * 2^(E - 16383 - 63);
//   E = 0:          zero (m = 0) or subnormal, value m * 2^(1 - 16383 - 63);
//   E = 32767:      infinity (m = 2^63) or NaN (any other m).
// The bits are those of the x87 extended type, so that the tests can compare
// a value bit for bit with the processor's own 80-bit type where it has one.
//
// Rounding: every operation is exact before it rounds once to 64 significant
// bits, to nearest with ties to even. A result too large for the format
// becomes infinity; one too small for a normal value is rounded as a
// subnormal (gradual underflow) and may become zero. Conversion to double
// rounds the same way to double's 53 bits and its own subnormal range.
#pragma once

#include <cstdint>

#include "numeric/bit_cast.h"
#include "numeric/uint128.h"

#if defined(__FAST_MATH__)
#error "the growth model compares probabilities exactly; never build it with fast-math"
#endif

namespace vellamir {

// Aligned as the native 80-bit type is: a cell then keeps its layout, which
// the time step's speed was measured to depend on.
class alignas(16) Extended {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxExponent = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  // The top fraction bit: set in a quiet NaN, clear in a signalling one.
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  // Positive zero.
  constexpr Extended() = default;

  // The value with these fields: sign and biased exponent in one 16-bit word
  // (sign in the top bit), and the significand with its integer bit.
  static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    Extended value;
    value.signExponent_ = signExponent;
    value.significand_ = significand;
    return value;
  }
  constexpr std::uint16_t SignExponent() const { return signExponent_; }
  // The same encoding, bit for bit (unlike ==, which has +0 == -0 and NaN
  // unequal to itself).
  friend constexpr bool SameBits(Extended a, Extended b) {
    return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
  }
  constexpr std::uint64_t Significand() const { return significand_; }

  // Exact conversions: every 64-bit integer and every double fits.
  static constexpr Extended FromInteger(std::int64_t value);
  static constexpr Extended FromUnsigned(std::uint64_t value);
  static constexpr Extended FromDouble(double value);
  // numerator * 2^-32, exactly: the generator's real draws.
  static constexpr Extended FromFraction32(std::uint32_t numerator);

  static constexpr Extended Zero(bool negative) { return FromBits(negative ? 0x8000 : 0, 0); }
  static constexpr Extended Infinity(bool negative = false) {
    return FromBits(static_cast<std::uint16_t>(kMaxExponent | (negative ? 0x8000 : 0)), kIntegerBit);
  }
  // The NaN that invalid operations give (the x87 "indefinite" value).
  static constexpr Extended DefaultNaN() { return FromBits(0xFFFF, 0xC000000000000000ULL); }
  // The NaN that an operation with a NaN operand gives: the NaN operand, of
  // two the one with the larger significand (a quiet one beats a signalling
  // one), of equal significands the positive one; made quiet.
  static constexpr Extended PropagateNaN(Extended a, Extended b) {
    Extended nan = a.IsNaN() ? a : b;
    if (a.IsNaN() && b.IsNaN() &&
        (b.significand_ > a.significand_ || (b.significand_ == a.significand_ && !b.IsNegative()))) {
      nan = b;
    }
    return FromBits(nan.signExponent_, nan.significand_ | kQuietBit);
  }

  // Rounded once to the nearest double, ties to even.
  double ToDouble() const;

  constexpr bool IsNegative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr bool IsNaN() const { return Exponent() == kMaxExponent && significand_ != kIntegerBit; }
  constexpr bool IsInfinity() const { return Exponent() == kMaxExponent && significand_ == kIntegerBit; }
  constexpr bool IsZero() const { return Exponent() == 0 && significand_ == 0; }
  // Finite, not zero and not subnormal.
  constexpr bool IsNormal() const { return static_cast<std::uint16_t>(Exponent() - 1) < kMaxExponent - 1; }

  friend constexpr Extended operator*(Extended a, Extended b);
  // The product when an operand is zero, subnormal, infinite or NaN.
  static constexpr Extended MultiplySpecial(Extended a, Extended b);
  // The product of two significands with their top bits set, rounded;
  // `exponent` is the sum of the exponents of their top bits.
  static constexpr Extended MultiplySignificands(bool negative, std::int32_t exponent, std::uint64_t ma,
                                                 std::uint64_t mb);
  friend Extended operator/(Extended a, Extended b);
  // The square root, rounded once.
  friend Extended Sqrt(Extended a);

  // IEEE comparisons: a NaN is unordered, and +0 equals -0.
  friend constexpr bool operator==(Extended a, Extended b) {
    // The same bits are the same value, but for a NaN; other bits are equal
    // values only as +0 and -0.
    if (a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_) return !a.IsNaN();
    return a.IsZero() && b.IsZero();
  }
  friend constexpr bool operator<(Extended a, Extended b) {
    if (BothPositiveFinite(a, b)) return PositiveLess(a, b);
    return Compare(a, b) == Order::kLess;
  }
  friend constexpr bool operator>(Extended a, Extended b) { return b < a; }
  friend constexpr bool operator<=(Extended a, Extended b) {
    const Order order = Compare(a, b);
    return order == Order::kLess || order == Order::kEqual;
  }
  friend constexpr bool operator>=(Extended a, Extended b) { return b <= a; }

  // The exact value sig * 2^(exponent - 127) (sig's top bit set), rounded to
  // the format. Public for the operations in extended.cpp and their tests.
  static constexpr Extended Round(bool negative, std::int32_t exponent, UInt128 sig);

 private:
  enum class Order { kLess, kEqual, kGreater, kUnordered };

  constexpr std::uint16_t Exponent() const { return signExponent_ & kMaxExponent; }
  constexpr std::uint16_t SignBit() const { return signExponent_ & 0x8000; }
  // The unbiased exponent of the top significand bit, for a finite non-zero
  // value whose significand is first shifted so that its top bit is set.
  constexpr std::int32_t NormalizedExponent(std::uint64_t& sig) const {
    if (Exponent() != 0) {
      sig = significand_;
      return Exponent() - kBias;
    }
    const int shift = std::countl_zero(significand_);
    sig = significand_ << shift;
    return 1 - kBias - shift;
  }

  // The common case of the model's comparisons, a draw against a
  // probability: no sign, no infinity or NaN. Such values order as the pair
  // (exponent, significand).
  static constexpr bool BothPositiveFinite(Extended a, Extended b) {
    return (a.signExponent_ & 0x8000) == 0 && (b.signExponent_ & 0x8000) == 0 && a.signExponent_ != kMaxExponent &&
           b.signExponent_ != kMaxExponent;
  }
  static constexpr bool PositiveLess(Extended a, Extended b) {
    return a.signExponent_ < b.signExponent_ || (a.signExponent_ == b.signExponent_ && a.significand_ < b.significand_);
  }

  static constexpr Order Compare(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return Order::kUnordered;
    if (a.IsZero() && b.IsZero()) return Order::kEqual;
    if (a.IsNegative() != b.IsNegative()) return a.IsNegative() ? Order::kLess : Order::kGreater;
    // Same sign: for canonical encodings, the magnitude orders as the pair
    // (exponent, significand).
    Order magnitude = Order::kEqual;
    if (a.Exponent() != b.Exponent()) {
      magnitude = a.Exponent() < b.Exponent() ? Order::kLess : Order::kGreater;
    } else if (a.significand_ != b.significand_) {
      magnitude = a.significand_ < b.significand_ ? Order::kLess : Order::kGreater;
    }
    if (!a.IsNegative() || magnitude == Order::kEqual) return magnitude;
    return magnitude == Order::kLess ? Order::kGreater : Order::kLess;
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

constexpr Extended Extended::Round(bool negative, std::int32_t exponent, UInt128 sig) {
  const std::uint16_t sign = negative ? 0x8000 : 0;
  std::int32_t biased = exponent + kBias;
  if (biased >= kMaxExponent) return Infinity(negative);
  // A subnormal result keeps fewer bits: shift them out into the rounding.
  const int shift = biased >= 1 ? 64 : 64 + 1 - biased;
  if (biased < 1) biased = 0;
  const ShiftedBits bits = ShiftRightForRounding(sig, shift);
  std::uint64_t m = bits.kept;
  if (bits.roundBit && (bits.sticky || (m & 1) != 0)) {
    ++m;
    if (m == 0) {  // carried out of a normal significand
      m = kIntegerBit;
      ++biased;
      if (biased >= kMaxExponent) return Infinity(negative);
    }
  }
  // A subnormal that rounded up to the integer bit is the smallest normal.
  if (biased == 0 && (m & kIntegerBit) != 0) biased = 1;
  return FromBits(static_cast<std::uint16_t>(sign | biased), m);
}

constexpr Extended Extended::FromUnsigned(std::uint64_t value) {
  if (value == 0) return {};
  const int shift = std::countl_zero(value);
  return FromBits(static_cast<std::uint16_t>(kBias + 63 - shift), value << shift);
}

constexpr Extended Extended::FromInteger(std::int64_t value) {
  const bool negative = value < 0;
  const Extended magnitude =
      FromUnsigned(negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  return negative ? FromBits(static_cast<std::uint16_t>(magnitude.signExponent_ | 0x8000), magnitude.significand_)
                  : magnitude;
}

constexpr Extended Extended::FromDouble(double value) {
  const auto bits = BitCast<std::uint64_t>(value);
  const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // Infinity, or a NaN whose payload moves to the top and becomes quiet.
    const std::uint64_t payload = fraction == 0 ? 0 : (fraction << 11) | kQuietBit;
    return FromBits(static_cast<std::uint16_t>(sign | kMaxExponent), kIntegerBit | payload);
  }
  if (exponent == 0) {
    if (fraction == 0) return FromBits(sign, 0);
    const int shift = std::countl_zero(fraction);
    return FromBits(static_cast<std::uint16_t>(sign | (kBias - 1022 + 11 - shift)), fraction << shift);
  }
  return FromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)), kIntegerBit | (fraction << 11));
}

constexpr Extended Extended::FromFraction32(std::uint32_t numerator) {
  if (numerator == 0) return {};
  const int shift = std::countl_zero(numerator);
  return FromBits(static_cast<std::uint16_t>(kBias - 1 - shift), std::uint64_t{numerator} << (32 + shift));
}

constexpr Extended operator*(Extended a, Extended b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNormal() && b.IsNormal()) {
    // The common case, the squaring of a probability: no special operand.
    return Extended::MultiplySignificands(negative, a.Exponent() + b.Exponent() - 2 * Extended::kBias, a.significand_,
                                          b.significand_);
  }
  // A probability that has decayed to zero is squared at every failed
  // attempt: keep that cheap too.
  if (a.IsZero() && b.IsZero()) return Extended::Zero(negative);
  return Extended::MultiplySpecial(a, b);
}

constexpr Extended Extended::MultiplySignificands(bool negative, std::int32_t exponent, std::uint64_t ma,
                                                  std::uint64_t mb) {
  UInt128 product = MultiplyWide(ma, mb);
  // The product of two significands in [1, 2) lies in [1, 4).
  if ((product.high & kIntegerBit) != 0) {
    ++exponent;
  } else {
    product = ShiftLeftOne(product);
  }
  return Round(negative, exponent, product);
}

constexpr Extended Extended::MultiplySpecial(Extended a, Extended b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinity() || b.IsInfinity()) {
    if (a.IsZero() || b.IsZero()) return DefaultNaN();
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  // Subnormal operands: normalise, then as for normal ones.
  std::uint64_t ma = 0;
  std::uint64_t mb = 0;
  const std::int32_t exponent = a.NormalizedExponent(ma) + b.NormalizedExponent(mb);
  return MultiplySignificands(negative, exponent, ma, mb);
}

}  // namespace vellamir
