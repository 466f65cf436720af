// The growth probabilities that sites hold, each value once, so that a site
// keeps a one-byte index instead of an 80-bit value.
//
// A site's probability only ever is the set-up's p / 100, the value ageing
// restores (pInit, a double widened), or a square of one of them, since a
// failed attempt squares it. So the table holds those starting values and
// their chains of squares, each entry linked to the entry of its square;
// squaring a site's probability is following that link. A chain ends where
// squaring gives a value already held: a fixed point (0, 1 or infinity) or a
// value of another chain. Squares of a percentage over 100 reach one of the
// fixed points within about 25 squarings, so a few chains fit in the table.
//
// With each value the table keeps what an attempt asks of it, decided once
// by the extended comparisons themselves: the draw k * 2^-32 is below the
// value exactly when k < threshold, and whether the value equals pInit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/runtime/extended.h"

namespace vellamir {

class ProbabilityTable {
 public:
  using Index = std::uint8_t;
  static constexpr std::size_t kCapacity = 256;

  struct Entry {
    std::uint64_t threshold = 0;  // draws k below this succeed; 2^32 when all do
    Index square = 0;             // the entry of value x value
    bool equalsInitial = false;   // value == pInit, as the extended comparison has it
  };
  // The entries' fields, one array each, side by side: a growth attempt
  // reaches each field of an entry from one address and the index, with no
  // arithmetic of its own.
  struct Fields {
    std::array<std::uint64_t, kCapacity> thresholds{};
    std::array<Index, kCapacity> squares{};
    // All ones when the value equals pInit, else 0: a mask the attempt
    // ORs in as it stands.
    std::array<std::uint32_t, kCapacity> initialMasks{};
  };

  // Holds nothing; pInit is +0 until SetInitial.
  void Clear();
  // The index of `value`, adding it and its chain of squares when it is
  // new; none when the table has no room for them.
  std::optional<Index> Add(Extended value);
  // The value that failed attempts are compared with (pInit of the step).
  void SetInitial(Extended pInit);

  std::size_t Size() const { return size_; }
  Extended Value(Index index) const { return values_[index]; }
  Entry At(Index index) const {
    return {fields_.thresholds[index], fields_.squares[index], fields_.initialMasks[index] != 0};
  }
  const Fields& AllFields() const { return fields_; }

  // Keeps only the entries marked in `used` and the chains that follow from
  // them, in their order, and returns where each kept entry went (entries
  // not kept map to 0). Makes room when a new pInit finds the table full.
  std::array<Index, kCapacity> Compact(const std::array<bool, kCapacity>& used);

 private:
  std::optional<Index> Find(Extended value) const;
  void SetEntry(std::size_t index, Extended value, Index square);

  std::array<Extended, kCapacity> values_{};
  Fields fields_;
  std::size_t size_ = 0;
  Extended initial_;
};

}  // namespace vellamir
