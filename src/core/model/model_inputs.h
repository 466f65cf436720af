// What the model reads from its user at each set-up and step: the texts of
// the three integer fields and the two check boxes. The desktop window binds
// its controls here, the batch runner its command-line options.
#pragma once

#include <string>
#include <utility>

#include "core/model/model_settings.h"

namespace vellamir {

class ModelInputs {
 public:
  virtual ~ModelInputs() = default;
  virtual std::string ProbabText() const = 0;    // growth probability in percent
  virtual std::string StatProbText() const = 0;  // state 1/2 probability in percent
  virtual std::string DeathText() const = 0;     // death age in steps
  virtual bool RandomCells() const = 0;          // 21 random extra seeds at set-up
  virtual bool Aging() const = 0;                // cells age and die
};

// Fixed inputs, for the batch runner, tests and benchmarks.
struct FixedInputs final : ModelInputs, ModelSettings {
  FixedInputs() = default;
  explicit FixedInputs(ModelSettings settings) : ModelSettings(std::move(settings)) {}

  std::string ProbabText() const override { return probab; }
  std::string StatProbText() const override { return statProb; }
  std::string DeathText() const override { return death; }
  bool RandomCells() const override { return randomCells; }
  bool Aging() const override { return aging; }
};

}  // namespace vellamir
