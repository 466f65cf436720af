// Where the generator's seed comes from at each re-seed. The desktop program
// takes it from the clock; the batch runner and the tests replace it with a
// reproducible sequence.
#pragma once

#include <cstdint>

namespace vellamir {

class SeedSource {
 public:
  virtual ~SeedSource() = default;
  // Every set-up calls this first, before its re-seed: a new run starts.
  virtual void Restart() {}
  virtual std::uint32_t NextSeed() = 0;
};

// The low 32 bits of a high-resolution monotonic counter.
class ClockSeedSource final : public SeedSource {
 public:
  std::uint32_t NextSeed() override;
};

// The low 32 bits of successive SplitMix64 outputs from a 64-bit start state,
// so that a whole run repeats from one 64-bit number: the k-th re-seed of a
// run takes the k-th output. Every new run (set-up) starts the sequence
// again, so that each run with the same seed is the same run.
class SplitMixSeedSource final : public SeedSource {
 public:
  explicit SplitMixSeedSource(std::uint64_t start) : start_(start), state_(start) {}
  void Restart() override { state_ = start_; }
  std::uint32_t NextSeed() override { return static_cast<std::uint32_t>(Next()); }
  std::uint64_t Next();
  std::uint64_t Start() const { return start_; }

 private:
  std::uint64_t start_;
  std::uint64_t state_;
};

}  // namespace vellamir
