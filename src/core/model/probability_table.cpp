#include "core/model/probability_table.h"

namespace vellamir {

namespace {

// The number of draws k in [0, 2^32) with k * 2^-32 < value, by bisection
// with the extended comparison itself, which is monotone in k.
std::uint64_t DrawsBelow(Extended value) {
  std::uint64_t low = 0;            // every k below low is below the value
  std::uint64_t high = 1ULL << 32;  // no k from high on is
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (Extended::FromFraction32(static_cast<std::uint32_t>(middle)) < value) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

void ProbabilityTable::Clear() {
  size_ = 0;
  initial_ = Extended();
}

std::optional<ProbabilityTable::Index> ProbabilityTable::Find(Extended value) const {
  for (std::size_t i = 0; i < size_; ++i) {
    if (SameBits(values_[i], value)) return static_cast<Index>(i);
  }
  return std::nullopt;
}

void ProbabilityTable::SetEntry(std::size_t index, Extended value, Index square) {
  values_[index] = value;
  fields_.thresholds[index] = DrawsBelow(value);
  fields_.squares[index] = square;
  fields_.initialMasks[index] = value == initial_ ? ~0U : 0U;
}

std::optional<ProbabilityTable::Index> ProbabilityTable::Add(Extended value) {
  if (const auto found = Find(value)) return found;
  // Walk the chain until a square is held already (or is its own square),
  // then store it: nothing changes when it does not fit.
  std::size_t added = 0;
  Extended at = value;
  std::optional<Index> end;
  while (!end) {
    if (size_ + added == kCapacity) return std::nullopt;
    values_[size_ + added] = at;
    ++added;
    const Extended square = at * at;
    if (SameBits(square, at)) {
      end = static_cast<Index>(size_ + added - 1);
    } else {
      for (std::size_t i = 0; i < size_ + added && !end; ++i) {
        if (SameBits(values_[i], square)) end = static_cast<Index>(i);
      }
    }
    at = square;
  }
  const std::size_t first = size_;
  size_ += added;
  for (std::size_t i = first; i < size_; ++i) SetEntry(i, values_[i], i + 1 < size_ ? static_cast<Index>(i + 1) : *end);
  return static_cast<Index>(first);
}

void ProbabilityTable::SetInitial(Extended pInit) {
  if (SameBits(pInit, initial_)) return;
  initial_ = pInit;
  for (std::size_t i = 0; i < size_; ++i) fields_.initialMasks[i] = values_[i] == initial_ ? ~0U : 0U;
}

std::array<ProbabilityTable::Index, ProbabilityTable::kCapacity> ProbabilityTable::Compact(
    const std::array<bool, kCapacity>& used) {
  std::array<bool, kCapacity> kept{};
  for (std::size_t i = 0; i < size_; ++i) {
    for (std::size_t at = i; used[i] && !kept[at]; at = fields_.squares[at]) kept[at] = true;
  }
  std::array<Index, kCapacity> moved{};
  std::size_t size = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (kept[i]) moved[i] = static_cast<Index>(size++);
  }
  for (std::size_t i = 0; i < size_; ++i) {
    if (!kept[i]) continue;
    const Index to = moved[i];
    values_[to] = values_[i];
    fields_.thresholds[to] = fields_.thresholds[i];
    fields_.squares[to] = moved[fields_.squares[i]];
    fields_.initialMasks[to] = fields_.initialMasks[i];
  }
  size_ = size;
  return moved;
}

}  // namespace vellamir
