#include "experiment/csv_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/bit_cast.h"

namespace vellamir::experiment {

namespace {

// A non-negative integer of any size, in 32-bit limbs, least significant first.
class BigInt {
 public:
  explicit BigInt(std::uint64_t value = 0) {
    limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    Trim();
  }

  BigInt& MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
    return *this;
  }

  BigInt& ShiftLeft(int bits) {
    for (; bits >= 31; bits -= 31) MultiplyBy(std::uint32_t{1} << 31);
    return MultiplyBy(std::uint32_t{1} << bits);
  }

  BigInt& MultiplyByPowerOfTen(int power) {
    for (; power > 0; --power) MultiplyBy(10);
    return *this;
  }

  friend BigInt operator+(const BigInt& a, const BigInt& b) {
    BigInt sum;
    sum.limbs_.assign(std::max(a.limbs_.size(), b.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.limbs_.size(); ++i) {
      const std::uint64_t total = carry + a.Limb(i) + b.Limb(i);
      sum.limbs_[i] = static_cast<std::uint32_t>(total);
      carry = total >> 32;
    }
    sum.Trim();
    return sum;
  }

  // this -= other, which is at most this.
  void Subtract(const BigInt& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - other.Limb(i) - borrow;
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
  }

  // this /= divisor; returns the remainder.
  std::uint32_t DivideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  bool IsZero() const { return limbs_.empty(); }

  std::string ToDecimal() const {
    BigInt rest = *this;
    std::string digits;
    do {
      digits += static_cast<char>('0' + rest.DivideBy(10));
    } while (!rest.IsZero());
    return {digits.rbegin(), digits.rend()};
  }

  friend int Compare(const BigInt& a, const BigInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::uint32_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

struct Decimal {
  std::string digits;  // no leading zero
  int exponent = 0;    // the value is 0.digits x 10^exponent
};

// The shortest digits that read back as the positive, finite `value`, the
// closest to it among those (a tie to the even digit): the free-format
// digit generation of Steele and White as Burger and Dybvig refined it.
Decimal ShortestDigits(double value) {
  const auto bits = BitCast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = biased == 0 ? -1074 : biased - 1075;
  // Round half to even when reading back: an even mantissa also takes the
  // halfway points, so the interval's ends belong to it.
  const bool inclusive = mantissa % 2 == 0;
  // Below a power of two the neighbouring double is half as far.
  const bool closerBelow = fraction == 0 && biased > 1;

  // value = r / s; the interval reaches mMinus / s below and mPlus / s above.
  BigInt r(mantissa);
  BigInt s(1);
  BigInt mPlus(1);
  BigInt mMinus(1);
  if (exponent >= 0) {
    r.ShiftLeft(exponent + (closerBelow ? 2 : 1));
    s = BigInt(closerBelow ? 4 : 2);
    mPlus.ShiftLeft(exponent + (closerBelow ? 1 : 0));
    mMinus.ShiftLeft(exponent);
  } else {
    r.ShiftLeft(closerBelow ? 2 : 1);
    s.ShiftLeft(-exponent + (closerBelow ? 2 : 1));
    if (closerBelow) mPlus = BigInt(2);
  }

  // The decimal exponent k: the smallest with the interval's top below 10^k.
  int k = static_cast<int>(std::ceil(std::log10(value)));
  if (k >= 0) {
    s.MultiplyByPowerOfTen(k);
  } else {
    r.MultiplyByPowerOfTen(-k);
    mPlus.MultiplyByPowerOfTen(-k);
    mMinus.MultiplyByPowerOfTen(-k);
  }
  const auto aboveTop = [&](const BigInt& top, const BigInt& limit) {
    const int order = Compare(top, limit);
    return inclusive ? order >= 0 : order > 0;
  };
  while (true) {
    if (aboveTop(r + mPlus, s)) {
      s.MultiplyBy(10);
      ++k;
    } else if (BigInt tenfold = r + mPlus; !aboveTop(tenfold.MultiplyBy(10), s)) {
      r.MultiplyBy(10);
      mPlus.MultiplyBy(10);
      mMinus.MultiplyBy(10);
      --k;
    } else {
      break;
    }
  }

  Decimal decimal{"", k};
  while (true) {
    r.MultiplyBy(10);
    mPlus.MultiplyBy(10);
    mMinus.MultiplyBy(10);
    int digit = 0;
    while (Compare(r, s) >= 0) {
      r.Subtract(s);
      ++digit;
    }
    const int belowLow = Compare(r, mMinus);
    const bool low = inclusive ? belowLow <= 0 : belowLow < 0;
    const bool high = aboveTop(r + mPlus, s);
    if (!low && !high) {
      decimal.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (low && high) {
      BigInt twice = r;
      twice.MultiplyBy(2);
      const int order = Compare(twice, s);
      if (order > 0 || (order == 0 && digit % 2 == 1)) ++digit;
    } else if (high) {
      ++digit;
    }
    decimal.digits += static_cast<char>('0' + digit);
    return decimal;
  }
}

// The integer a double of 2^53 or more is, digit for digit: as the fixed
// notation shows a number too large for its shortest digits to end it.
std::string ExactInteger(double value) {
  const auto bits = BitCast<std::uint64_t>(value);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  BigInt integer(mantissa);
  integer.ShiftLeft(static_cast<int>((bits >> 52) & 0x7FF) - 1075);
  return integer.ToDecimal();
}

std::string Fixed(const Decimal& d, double value) {
  const auto count = static_cast<int>(d.digits.size());
  if (d.exponent <= 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
  if (d.exponent < count) {
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent)) + '.' +
           d.digits.substr(static_cast<std::size_t>(d.exponent));
  }
  // An integer: a double below 2^53 is exactly its shortest digits and
  // zeros; a larger one is shown with all its digits.
  if (value >= 9007199254740992.0) return ExactInteger(value);
  return d.digits + std::string(static_cast<std::size_t>(d.exponent - count), '0');
}

std::string Scientific(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += '.' + d.digits.substr(1);
  const int exponent = d.exponent - 1;
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return text + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

}  // namespace

std::string RoundTrip(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0) return sign + "0";
  const Decimal decimal = ShortestDigits(std::fabs(value));
  const std::string fixed = Fixed(decimal, std::fabs(value));
  const std::string scientific = Scientific(decimal);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace vellamir::experiment
