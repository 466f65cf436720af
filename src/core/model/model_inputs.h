// What the model reads from its user at each set-up and step: the text of a
// field or the state of a box, by its member of ModelSettings. The desktop
// window reads its controls here, the batch runner its command-line options.
#pragma once

#include <string>
#include <utility>

#include "core/model/model_settings.h"

namespace vellamir {

class ModelInputs {
 public:
  virtual ~ModelInputs() = default;
  // The text of a field, read when the model needs it.
  virtual std::string Text(std::string ModelSettings::*field) const = 0;
  // The state of a box, read when the model needs it.
  virtual bool Box(bool ModelSettings::*box) const = 0;
};

// Fixed inputs, for the batch runner, tests and benchmarks.
struct FixedInputs final : ModelInputs, ModelSettings {
  FixedInputs() = default;
  explicit FixedInputs(ModelSettings settings) : ModelSettings(std::move(settings)) {}

  std::string Text(std::string ModelSettings::*field) const override { return this->*field; }
  bool Box(bool ModelSettings::*box) const override { return this->*box; }
};

}  // namespace vellamir
