// Differential fuzzing of the extended arithmetic against the native 80-bit
// type: the input's first 20 bytes are two operands in the format's bit
// layout, made canonical (integer bit set exactly when the exponent is not
// 0); every operation must give the native bits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "extended_oracle.h"

namespace {

vellamir::Extended Operand(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  const bool normal = (signExponent & 0x7FFF) != 0;
  significand = normal ? significand | vellamir::Extended::kIntegerBit : significand & ~vellamir::Extended::kIntegerBit;
  return vellamir::Extended::FromBits(signExponent, significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_assert(vellamir::testing::HasNativeOracle(), "the extended fuzzer needs the native 80-bit type");
  if (size < 20) return 0;
  const vellamir::Extended a = Operand(data);
  const vellamir::Extended b = Operand(data + 10);
  const std::string difference = vellamir::testing::FirstDifference(a, b);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s differs for %04x:%016llx and %04x:%016llx\n", difference.c_str(), a.SignExponent(),
                 static_cast<unsigned long long>(a.Significand()), b.SignExponent(),
                 static_cast<unsigned long long>(b.Significand()));
    std::abort();
  }
  return 0;
}
