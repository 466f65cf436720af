// Feeds arbitrary field texts, box states, step counts and placed states to
// the set-up and time steps of a small lattice, and checks the model's
// invariants after every step (states 0, 1 or 2; total = state-1 + state-2
// count <= sites) and that it is the plain reference model of the tests,
// site by site.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/model/growth_model.h"
#include "core/runtime/convert_error.h"
#include "reference_model.h"

namespace {

// Reads the fuzzer's bytes as a little script.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  // Past the end this yields 0 without moving on, so a script that breaks off still gives every
  // operand a value.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Int32() {
    std::uint32_t value = 0;
    // The first byte is the most significant: 00 00 01 02 gives 258.
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<std::int32_t>(value);
  }
  // Text up to a newline, at most 40 bytes.
  std::string Text() {
    std::string text;
    // The newline is consumed but not kept. After 40 bytes reading stops without looking for one,
    // so whatever follows, even a newline, belongs to the next read.
    while (!Done() && text.size() < 40) {
      const char c = static_cast<char>(Byte());
      if (c == '\n') break;
      text += c;
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Keeps only the counts delivered last, which is what the check after each step needs.
struct CountingReport final : vellamir::StepReport {
  void StepCompleted(std::int32_t, const vellamir::StepCounts& c) override { counts = c; }
  vellamir::StepCounts counts;
};

// The states are read from the model, but the counts are those it reported; the loop counts the
// sites to give the total its upper bound.
void CheckInvariants(const vellamir::GrowthModel& model, const vellamir::StepCounts& reported) {
  std::int32_t sites = 0;
  for (std::int32_t y = 0; y < model.RowCount(); ++y) {
    for (std::int32_t x = 0; x < model.ColCount(); ++x) {
      const std::int32_t state = model.Cells(x, y).State();
      if (state < 0 || state > 2) std::abort();
      ++sites;
    }
  }
  if (reported.total != reported.state1 + reported.state2) std::abort();
  if (reported.total < 0 || reported.total > sites || reported.state1 < 0 || reported.state2 < 0) std::abort();
}

// Compares the time step and previous counts first, then every field of each site, so a divergence
// shows at the step that caused it even if the reported counts still agree.
void CheckAgainstReference(const vellamir::GrowthModel& model, const vellamir::testing::ReferenceModel& reference) {
  if (model.TimeStep() != reference.TimeStep() || !(model.PreviousCounts() == reference.PreviousCounts())) {
    std::abort();
  }
  for (std::int32_t y = 0; y < model.RowCount(); ++y) {
    for (std::int32_t x = 0; x < model.ColCount(); ++x) {
      const vellamir::TCell cell = model.Cells(x, y);
      const auto& site = reference.At(x, y);
      if (cell.State() != site.state || !SameBits(cell.Probability, site.probability) ||
          cell.TimeStamp != site.timeStamp || cell.Age != site.age || cell.CountState1 != site.countState1 ||
          cell.CountState2 != site.countState2) {
        std::abort();
      }
    }
  }
}

// Runs an action on both models; whether it was refused must agree.
template <typename ModelAction, typename ReferenceAction>
void OnBoth(ModelAction onModel, ReferenceAction onReference) {
  // Each side has its own try block, so a refusal by the model does not keep the reference from
  // running. When both refuse, the run goes on, and the caller's next comparison also covers what
  // the refused action left behind.
  bool refused = false;
  try {
    onModel();
  } catch (const vellamir::EConvertError&) {
    refused = true;
  }
  bool referenceRefused = false;
  try {
    onReference();
  } catch (const vellamir::EConvertError&) {
    referenceRefused = true;
  }
  if (refused != referenceRefused) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  vellamir::FixedInputs inputs;
  // Bit 0 is the random-cells box and bit 1 the ageing box, so a byte of 3 ticks both.
  const std::uint8_t boxes = script.Byte();
  inputs.randomCells = (boxes & 1) != 0;
  inputs.aging = (boxes & 2) != 0;
  // Braces evaluate from left to right, so the bytes are taken in a fixed order. Sides run from 1
  // to 24: byte 23 gives 24, byte 24 gives 1.
  const vellamir::LatticeSize lattice{1 + script.Byte() % 24, 1 + script.Byte() % 24};
  inputs.probab = script.Text();
  inputs.statProb = script.Text();
  inputs.death = script.Text();

  CountingReport report;
  // Two sources with the same start, one for each model: sharing one would let each model use up
  // numbers the other should draw.
  const auto start = static_cast<std::uint32_t>(script.Int32());
  vellamir::SplitMixSeedSource seeds(start);
  vellamir::SplitMixSeedSource referenceSeeds(start);
  vellamir::GrowthModel model(lattice, inputs, report, seeds);
  vellamir::testing::ReferenceModel reference(lattice, inputs, referenceSeeds);
  try {
    model.CreateCells();
  } catch (const vellamir::EConvertError&) {
    return 0;  // no lattice to step on
  }
  // This stands outside the try block: if the reference refuses texts the model accepted, the
  // exception leaves the function uncaught and the fuzzer stops on it.
  reference.Setup();
  CheckAgainstReference(model, reference);

  // The cap of 64 bounds the time one input can take, however long its script is.
  for (int step = 0; step < 64 && !script.Done(); ++step) {
    const std::uint8_t action = script.Byte();
    // Remainders 0 to 6 change something before the step and 7 only steps; byte 14, for example,
    // places a state.
    switch (action % 8) {
      case 0:
        inputs.probab = script.Text();
        break;
      case 1:
        inputs.statProb = script.Text();
        break;
      case 2:
        inputs.death = script.Text();
        break;
      case 3:
        inputs.aging = !inputs.aging;
        break;
      case 4: {
        const std::int32_t value = script.Int32();
        model.SetTimeStep(value);
        reference.SetTimeStep(value);
        break;
      }
      case 5:
        inputs.randomCells = !inputs.randomCells;
        OnBoth([&] { model.SetupLattice(); }, [&] { reference.Setup(); });
        break;
      case 6: {
        // The remainders keep the site on the lattice and the state within 0 to 2: with 24
        // columns, byte 30 gives x = 6. Separate statements fix the order in which the bytes are
        // read.
        const std::int32_t x = script.Byte() % lattice.cols;
        const std::int32_t y = script.Byte() % lattice.rows;
        const std::int32_t state = script.Byte() % 3;
        model.SetCellState(x, y, state);
        reference.SetState(x, y, state);
        break;
      }
      default:
        break;
    }
    // A step follows every action, even a refused set-up, so edited texts are put to use at once.
    OnBoth([&] { model.RunTimeStep(); }, [&] { reference.Step(); });
    CheckInvariants(model, report.counts);
    CheckAgainstReference(model, reference);
  }
  return 0;
}
