// The lattice of cells, its set-up, and the time step of the automaton.
//
// GUI-free: the desktop window, the batch runner, the tests and the
// benchmarks all run this very class. It reads its fields through
// ModelInputs, reports through StepReport, paints into its own raster and
// takes every re-seed of its generator from a SeedSource.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/cell.h"
#include "core/model/model_inputs.h"
#include "core/model/raster_canvas.h"
#include "core/model/step_report.h"
#include "core/runtime/random_generator.h"
#include "core/runtime/seed_source.h"

namespace vellamir {

struct LatticeSize {
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

// Aligned to a cache line: the members that every pass reads (sizes, the
// arrays' addresses, the generator) then share lines with nothing else, and
// the step's speed no longer depends on what happens to lie beside the model.
class alignas(64) GrowthModel {
 public:
  // The step that brings TimeStep to this value ends a run; only steps
  // before it are plotted.
  static constexpr std::int32_t kRunLength = 300;
  // The limit on sites per side that the front ends accept.
  static constexpr std::int32_t kMaxSide = 4096;

  // A lattice of `size` sites painted into a raster of rasterWidth x
  // rasterHeight pixels (4 pixels a site, clipped at the raster's edge). The
  // model keeps references to inputs, report and seeds: they must outlive it.
  GrowthModel(LatticeSize size, int rasterWidth, int rasterHeight, const ModelInputs& inputs, StepReport& report,
              SeedSource& seeds);
  // A lattice with a raster of exactly 4 pixels a site.
  GrowthModel(LatticeSize size, const ModelInputs& inputs, StepReport& report, SeedSource& seeds);

  GrowthModel(const GrowthModel&) = delete;
  GrowthModel& operator=(const GrowthModel&) = delete;

  // Sites for a drawing panel of width x height pixels: each side / 4,
  // rounded half to even (404 gives 101, 402 gives 100, 406 gives 102).
  static LatticeSize LatticeSizeForPanel(int width, int height);

  // Euclidean distance of two pixel points, rounded half to even.
  static std::int32_t Distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // The same, always through the extended square root rounded to a double
  // (the root of the extended sum of squares, as the rule states it).
  static std::int32_t ExtendedDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // Creates every cell and runs the first set-up.
  void CreateCells();

  // Starts a new run: empties every site, gives each the growth probability
  // of the probab field, plants the centre seed (and 21 random ones when
  // asked), paints the lattice and restarts the chart. The probab text is
  // checked first: when it does not convert, EConvertError is thrown and
  // nothing has changed. TimeStep is left alone.
  void SetupLattice();

  // One time step: marking, ageing, growth and counting, segregation with
  // painting, TimeStep + 1, and the report. All three field texts are checked
  // first: when one does not convert, EConvertError is thrown and nothing has
  // changed. Returns true when this step brought TimeStep to kRunLength.
  bool RunTimeStep();

  // Whether set-ups and steps paint the raster (on by default). A front end
  // that shows no picture may turn it off; turning it on again repaints
  // every site, which gives the very picture the skipped paints would have.
  void SetPainting(bool on);
  bool Painting() const { return painting_; }

  std::int32_t ColCount() const { return cols_; }
  std::int32_t RowCount() const { return rows_; }
  std::int32_t TimeStep() const { return timeStep_; }
  void SetTimeStep(std::int32_t value) { timeStep_ = value; }
  StepCounts PreviousCounts() const { return {PrevTotal, PrevState2, PrevState1}; }

  // Write access to a cell, for tests and tools that place states by hand.
  TCell& Cells(std::int32_t x, std::int32_t y) {
    codesStale_ = true;
    return cells_[Index(x, y)];
  }
  const TCell& Cells(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }
  std::int32_t NeighbourFlags(std::int32_t x, std::int32_t y) const { return flags_[Index(x, y)]; }
  const TCell& Centre() const { return Cells(centreX_, centreY_); }

  const RasterCanvas& Raster() const { return canvas_; }
  RandomGenerator& Generator() { return random_; }

 private:
  struct StepValues {
    double pInit = 0.0;
    double pState = 0.0;
    double pReset = 0.0;
    // The same doubles widened once, for the comparisons and the reset.
    Extended pInitExtended;
    Extended pStateExtended;
    Extended pResetExtended;
    std::int32_t death = 0;
    bool aging = false;
  };

  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
  }
  void Reseed() { random_.SetSeed(seeds_.NextSeed()); }
  // Paints a cell unless the raster already shows its grey: squares never
  // overlap and nothing else paints the raster, so the picture is the same.
  void Paint(std::size_t index) {
    const TCell& cell = cells_[index];
    const auto grey = static_cast<std::int16_t>(cell.GrayLevel & 0xFF);
    if (painting_ && paintedGrey_[index] != grey) {
      cell.Draw(canvas_);
      paintedGrey_[index] = grey;
    }
  }
  void PaintAll();
  StepValues ReadStepValues() const;

  // Each site's state as a neighbour code: 1 for state 1, 16 for state 2, so
  // that one sum over a neighbourhood yields both counts. Kept beside the
  // cells because the passes read eight or nine neighbours per site, and
  // these bytes stay in the fastest cache where the cells do not.
  static std::uint8_t CodeOf(std::int32_t state) { return state == 1 ? 1 : state == 2 ? 16 : 0; }
  void SetSiteState(std::size_t index, std::int32_t state) {
    cells_[index].SetState(state);
    codes_[index] = CodeOf(state);
  }
  void ReadCodesFromCells();
  // The codes of a row and of the rows above and below it, wrapping around.
  struct NeighbourRows {
    const std::uint8_t* above;
    const std::uint8_t* line;
    const std::uint8_t* below;
    // The sum of the codes of the eight neighbours of column x; left and
    // right are x's neighbour columns.
    int CodeSum(std::size_t left, std::size_t x, std::size_t right) const {
      return above[left] + above[x] + above[right] + line[left] + line[right] + below[left] + below[x] + below[right];
    }
  };
  NeighbourRows RowsAround(std::int32_t y) const {
    return {&codes_[Index(0, y == 0 ? rows_ - 1 : y - 1)], &codes_[Index(0, y)],
            &codes_[Index(0, y == rows_ - 1 ? 0 : y + 1)]};
  }
  // The sum of the codes of the eight neighbours of (x, y), wrapping around
  // the torus.
  int NeighbourCodeSum(std::int32_t x, std::int32_t y) const {
    return RowsAround(y).CodeSum(At(x == 0 ? cols_ - 1 : x - 1), At(x), At(x == cols_ - 1 ? 0 : x + 1));
  }
  static std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

  void MarkNeighbourhood(std::int32_t x, std::int32_t y);
  void MarkRow(std::int32_t y);
  void ApplyAgeing(std::size_t index, const StepValues& values);
  void TryGrowth(std::size_t index, const StepValues& values);
  StepCounts AgeGrowAndCount(const StepValues& values);
  // Adds the state-1 and state-2 neighbours of column x of `rows` to the
  // cell's counters; left and right are x's neighbour columns.
  static void CountNeighbours(TCell& c, const NeighbourRows& rows, std::size_t left, std::size_t x, std::size_t right);
  void SegregateSite(std::size_t index, const NeighbourRows& rows, std::size_t left, std::size_t x, std::size_t right);
  void SegregateAndPaint();
  void ShowStatistics(const StepCounts& counts);

  const ModelInputs& inputs_;
  StepReport& report_;
  SeedSource& seeds_;
  RandomGenerator random_;

  std::int32_t cols_;
  std::int32_t rows_;
  std::int32_t centreX_;
  std::int32_t centreY_;

  std::vector<TCell> cells_;  // site (x, y) at y * cols + x
  std::vector<std::int32_t> flags_;
  std::vector<std::uint8_t> codes_;
  bool codesStale_ = false;
  std::vector<std::int16_t> paintedGrey_;  // -1: not painted yet
  RasterCanvas canvas_;
  bool painting_ = true;

  std::int32_t timeStep_ = 0;
  std::int32_t PrevTotal = 0;
  std::int32_t PrevState2 = 0;
  std::int32_t PrevState1 = 0;
};

}  // namespace vellamir
