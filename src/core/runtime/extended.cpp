#include "core/runtime/extended.h"


namespace vellamir {

namespace {

// The largest q with q * q <= n, for n < 2^128 (so q < 2^64), bit by bit.
std::uint64_t IntegerSquareRoot(UInt128 n) {
  std::uint64_t root = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const std::uint64_t candidate = root | (std::uint64_t{1} << bit);
    const UInt128 square = MultiplyWide(candidate, candidate);
    if (square.high < n.high || (square.high == n.high && square.low <= n.low)) root = candidate;
  }
  return root;
}

}  // namespace

double Extended::ToDouble() const {
  const std::uint64_t sign = std::uint64_t{SignBit()} << 48;
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  if (IsNaN()) {
    // The payload's top bits survive, and the result is quiet.
    const std::uint64_t payload = ((significand_ & ~kIntegerBit) >> 11) | (std::uint64_t{1} << 51);
    return BitCast<double>(sign | kInfinityBits | payload);
  }
  if (IsInfinity()) return BitCast<double>(sign | kInfinityBits);
  if (IsZero()) return BitCast<double>(sign);

  std::uint64_t m = 0;
  std::int32_t biased = NormalizedExponent(m) + 1023;
  if (biased >= 0x7FF) return BitCast<double>(sign | kInfinityBits);
  // 53 bits stay of a normal double, fewer of a subnormal one.
  const int shift = biased >= 1 ? 11 : 11 + 1 - biased;
  if (biased < 1) biased = 0;
  const ShiftedBits bits = ShiftRightForRounding({m, 0}, 64 + shift);
  std::uint64_t kept = bits.kept;
  if (bits.roundBit && (bits.sticky || (kept & 1) != 0)) {
    ++kept;
    if (kept == (std::uint64_t{1} << 53)) {
      kept >>= 1;
      ++biased;
      if (biased >= 0x7FF) return BitCast<double>(sign | kInfinityBits);
    }
  }
  if (biased == 0 && (kept >> 52) != 0) biased = 1;  // rounded up to the smallest normal
  return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) | (kept & kFraction));
}

Extended operator/(Extended a, Extended b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNaN() || b.IsNaN()) return Extended::PropagateNaN(a, b);
  if (a.IsInfinity()) return b.IsInfinity() ? Extended::DefaultNaN() : Extended::Infinity(negative);
  if (b.IsInfinity()) return Extended::Zero(negative);
  if (b.IsZero()) return a.IsZero() ? Extended::DefaultNaN() : Extended::Infinity(negative);
  if (a.IsZero()) return Extended::Zero(negative);

  std::uint64_t ma = 0;
  std::uint64_t mb = 0;
  std::int32_t exponent = a.NormalizedExponent(ma) - b.NormalizedExponent(mb);
  // Long division of ma by mb, one quotient bit at a time from the 2^0
  // place down: 66 bits hold the 64 kept, the rounding bit and one spare.
  // The remainder stays below 2 * mb, one bit wider than 64: `carry` holds it.
  UInt128 quotient;
  std::uint64_t remainder = ma;
  bool carry = false;
  constexpr int kQuotientBits = 66;
  for (int i = 0; i < kQuotientBits; ++i) {
    const bool bit = carry || remainder >= mb;
    if (bit) remainder -= mb;
    quotient = ShiftLeftOne(quotient);
    quotient.low |= bit ? 1 : 0;
    carry = (remainder >> 63) != 0;
    remainder <<= 1;
  }
  const bool sticky = carry || remainder != 0;
  // Align the top quotient bit with bit 127; ma < mb leaves the 2^0 place 0.
  int align = 128 - kQuotientBits;
  if ((quotient.high >> (kQuotientBits - 64 - 1)) == 0) {
    ++align;
    --exponent;
  }
  for (int i = 0; i < align; ++i) quotient = ShiftLeftOne(quotient);
  quotient.low |= sticky ? 1 : 0;  // far below the rounding bit
  return Extended::Round(negative, exponent, quotient);
}

Extended Sqrt(Extended a) {
  if (a.IsNaN()) return Extended::PropagateNaN(a, a);
  if (a.IsZero()) return a;
  if (a.IsNegative()) return Extended::DefaultNaN();
  if (a.IsInfinity()) return a;

  std::uint64_t m = 0;
  const std::int32_t exponent = a.NormalizedExponent(m);
  // a = m * 2^(exponent - 63) = n * 2^(exponent - 63 - k) with n = m * 2^k,
  // k chosen so that the power is even; n in [2^126, 2^128) has a 64-bit root.
  const int k = (exponent - 63 - 64) % 2 == 0 ? 64 : 63;
  const UInt128 n = k == 64 ? UInt128{m, 0} : UInt128{m >> 1, m << 63};
  std::uint64_t root = IntegerSquareRoot(n);
  // sqrt(n) >= root + 1/2 exactly when n - root^2 > root; the root of an
  // integer never lies on a half, so there are no ties.
  const UInt128 rest = n - MultiplyWide(root, root);
  std::int32_t rootExponent = 63 + (exponent - 63 - k) / 2;
  if (rest.high != 0 || rest.low > root) {
    ++root;
    if (root == 0) {
      root = Extended::kIntegerBit;
      ++rootExponent;
    }
  }
  return Extended::FromBits(static_cast<std::uint16_t>(rootExponent + Extended::kBias), root);
}

}  // namespace vellamir
