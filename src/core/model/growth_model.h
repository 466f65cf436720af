// The lattice of cells, its set-up, and the time step of the automaton.
//
// GUI-free: the desktop window, the batch runner, the tests and the
// benchmarks all run this very class. It reads its fields through
// ModelInputs, reports through StepReport, paints into its own raster and
// takes every re-seed of its generator from a SeedSource.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/model/cell.h"
#include "core/model/geometry.h"
#include "core/model/lattice_limits.h"
#include "core/model/model_inputs.h"
#include "core/model/probability_table.h"
#include "core/model/raster_canvas.h"
#include "core/model/site_codes.h"
#include "core/model/step_report.h"
#include "core/model/zeroed_array.h"
#include "core/runtime/random_generator.h"
#include "core/runtime/seed_source.h"

namespace vellamir {

// Aligned to a cache line: the members that every pass reads (sizes, the
// arrays' addresses, the generator) then share lines with nothing else, and
// the step's speed no longer depends on what happens to lie beside the model.
class alignas(64) GrowthModel {
 public:
  // A lattice of `size` sites painted into a raster of rasterWidth x
  // rasterHeight pixels (kPixelsPerSite a site, clipped at the raster's edge). The
  // model keeps references to inputs, report and seeds: they must outlive it.
  GrowthModel(LatticeSize size, int rasterWidth, int rasterHeight, const ModelInputs& inputs, StepReport& report,
              SeedSource& seeds);
  // A lattice with a raster of exactly kPixelsPerSite a site.
  GrowthModel(LatticeSize size, const ModelInputs& inputs, StepReport& report, SeedSource& seeds);

  GrowthModel(const GrowthModel&) = delete;
  GrowthModel& operator=(const GrowthModel&) = delete;

  // Creates every cell and runs the first set-up.
  void CreateCells();
  // Starts a new run: empties every site, gives each the growth probability
  // of the probab field, plants the centre seed (and kRandomCells random ones
  // when asked), paints the lattice and restarts the chart. The probab text is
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
  // Whether the segregation pass keeps each site's neighbour counts for
  // Cells() (on by default); the batch runner, which never reads them,
  // turns it off.
  void SetKeepingNeighbourCounts(bool on);

  std::int32_t ColCount() const { return cols_; }
  std::int32_t RowCount() const { return rows_; }
  std::int32_t TimeStep() const { return timeStep_; }
  void SetTimeStep(std::int32_t value);
  StepCounts PreviousCounts() const { return {PrevTotal, PrevState2, PrevState1}; }

  // A site's whole record, under the cell's names, made from the arrays the
  // model keeps: its grey level and distance are computed, its neighbour
  // counts are those of the last segregation pass (0 while they are not
  // kept).
  TCell Cells(std::int32_t x, std::int32_t y) const;
  TCell Centre() const { return Cells(centreX_, centreY_); }
  // Places a state by hand (tests and tools); nothing else of the site
  // changes, as with TCell::SetState.
  void SetCellState(std::int32_t x, std::int32_t y, std::int32_t state);
  const RasterCanvas& Raster() const { return canvas_; }
  // The grey levels the sites of row y show in the picture (as painting
  // would paint them), one a site: for a picture made without the raster.
  void RowGreys(std::int32_t y, std::span<std::uint8_t> greys) const;

 private:
  // What a step reads from the fields: pInit and pState are doubles rounded
  // from p / 100, held widened for the comparisons; ageing restores pInit.
  struct StepValues {
    Extended pInitExtended;
    Extended pStateExtended;
    // Draws k * 2^-32 exceed pState exactly when k is at least this.
    std::uint64_t firstDrawAbovePState = 0;
    std::int32_t death = 0;
    bool aging = false;
  };

  // Per row, when ageing last emptied all of it: the count of steps run
  // then, the least and greatest age it found, and the probability it
  // restored. Until a growth attempt, a placed state, a set-up or a jump of
  // the counter touches the row, every later pass would empty it the same
  // way while those ages, grown by the steps since, stay above the death age
  // and within range; then it is skipped.
  struct EmptiedRow {
    std::int64_t step = -1;  // none
    std::int32_t leastAge = 0;
    std::int32_t greatestAge = 0;
    ProbabilityTable::Index reset = 0;
  };

  // A run of columns, first to last; empty when first > last.
  struct Columns {
    std::int32_t first;
    std::int32_t last;
    bool Empty() const { return first > last; }
  };
  static constexpr Columns kNoColumns{INT32_MAX, -1};
  // The columns in or next to these rows' occupied ones, to be done without
  // wrapping round the row's ends; the whole row when they reach an end.
  Columns NearColumns(Columns a, Columns b, Columns c) const;

  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
  }
  static std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }
  std::int32_t RowAbove(std::int32_t y) const { return y == 0 ? rows_ - 1 : y - 1; }
  std::int32_t RowBelow(std::int32_t y) const { return y == rows_ - 1 ? 0 : y + 1; }
  // Whether row y or a row next to it holds an occupied site: only then can
  // a site of row y have an occupied neighbour.
  bool NearOccupied(std::int32_t y) const {
    return rowPopulation_[At(y)] + rowPopulation_[At(RowAbove(y))] + rowPopulation_[At(RowBelow(y))] > 0;
  }
  void Reseed() { random_.SetSeed(seeds_.NextSeed()); }

  // The grey level a site shows: 255 x state as the set-up paints (0, and
  // 255 for the centre seed) until the first step repaints every site with
  // (127 - 2 x Age) x State.
  std::int32_t GreyOf(std::size_t i) const;

  // Paints a site unless the raster already shows its grey: squares never
  // overlap and nothing else paints the raster, so the picture is the same.
  void Paint(std::size_t i);
  void PaintAll();
  // Paints every site whose grey changed, while painting.
  void PaintSites();

  StepValues ReadStepValues();
  // The table index of pInit for ageing to restore, making room in the
  // table when a changed pInit finds it full.
  ProbabilityTable::Index IndexOfInitial(Extended pInit);
  void Occupy(std::size_t i, std::uint8_t code);
  StepCounts MarkAgeAndGrow(const StepValues& values, ProbabilityTable::Index reset);
  // Marks in rowMarks_ a row's candidates for growth in these columns: the
  // sites that had an occupied neighbour in these rows as they stood before
  // the step and are empty `now`.
  void MarkCandidates(const std::uint8_t* above, const std::uint8_t* line, const std::uint8_t* below,
                      const std::uint8_t* now, Columns columns);
  bool StaysEmptied(const EmptiedRow& row, std::int32_t death, ProbabilityTable::Index reset) const;
  // Ages a row untouched since the set-up without a pass over its sites.
  void AgeUntouchedRow(std::size_t y, std::int32_t death, ProbabilityTable::Index reset);
  void AgeRow(std::size_t y, std::int32_t death, ProbabilityTable::Index reset);
  std::int32_t AgeOf(std::size_t i) const {
    const std::optional<std::int32_t>& common = rowCommonAge_[i / At(cols_)];
    return common ? *common : ages_[i];
  }
  ProbabilityTable::Index ProbabilityIndexOf(std::size_t i) const {
    const std::optional<ProbabilityTable::Index>& common = rowCommonProbability_[i / At(cols_)];
    return common ? *common : probabilities_[i];
  }
  // Writes a row's common age and probability into the arrays, before
  // anything else reads or writes them there.
  void WriteCommonValues(std::size_t y) {
    if (rowCommonAge_[y] || rowCommonProbability_[y]) WriteHeldCommonValues(y);
  }
  void WriteHeldCommonValues(std::size_t y);
  void ForgetEmptiedRows();
  // Returns the run of columns that takes in the cells born (perhaps wider).
  Columns GrowRow(std::int32_t y, const StepValues& values, Columns columns);
  // The codes of the eight neighbours of (x, y), summed as they stand now.
  int NeighbourCodeSum(std::int32_t x, std::int32_t y) const;
  template <bool kKeepCounts>
  void SegregateRows();
  // A row decided at once (DecideSites), then its sites whose left
  // neighbour changed redone in scan order.
  template <bool kKeepCounts>
  void SegregateRow(std::int32_t y);
  // SegregateRow for a row whose occupied sites all lie in these columns,
  // away from the row's ends, while its neighbour counts are not kept.
  void SegregateColumns(std::int32_t y, Columns columns);
  template <bool kKeepCounts>
  void SegregateSite(std::size_t i, int sum);
  void ShowStatistics(const StepCounts& counts);

  const ModelInputs& inputs_;
  StepReport& report_;
  SeedSource& seeds_;
  std::int32_t cols_;
  std::int32_t rows_;
  std::int32_t centreX_;
  std::int32_t centreY_;
  NearCentre near_;  // the sites nearer than 100 pixels to the centre
  std::int32_t timeStep_ = 0;
  std::int32_t PrevTotal = 0;
  std::int32_t PrevState2 = 0;
  std::int32_t PrevState1 = 0;
  RandomGenerator random_;
  bool painting_ = true;
  bool keepCounts_ = true;
  bool greysFromSetup_ = true;

  // The sites, by field, each array in scan order (rows outer, columns
  // inner), so that each pass streams only what it reads. They start as
  // zeroed pages (empty sites with the set-up's probability, index 0, and no
  // time stamp), so a set-up only rewrites the rows a run has touched.
  ZeroedArray<std::uint8_t> codes_;          // the state, as a code
  ZeroedArray<std::uint8_t> probabilities_;  // the growth probability, as an index into table_
  ZeroedArray<std::int32_t> timeStamps_;
  ZeroedArray<std::int32_t> ages_;
  std::vector<std::uint8_t> neighbourCounts_;  // the last segregation's code sums, when kept
  std::vector<std::int16_t> paintedGrey_;      // what the raster shows, while painting
  ProbabilityTable table_;
  // The index of the pInit ageing last restored, while the table holds it.
  std::optional<ProbabilityTable::Index> initialIndex_;
  // The last step's percentages of pInit and pState and what was made of
  // them, which most steps read again.
  std::pair<std::int32_t, std::int32_t> lastPercents_;
  std::optional<StepValues> lastValues_;
  Extended initialValue_;

  // Per row: occupied sites and the columns they lie in; whether a step wrote its probabilities or
  // stamps since the set-up; whether its kept neighbour counts may be other
  // than 0. Rows far from the colony are skipped by every pass but ageing,
  // which skips the rows it keeps emptying.
  std::vector<std::int32_t> rowPopulation_;
  std::vector<Columns> rowColumns_;  // around the occupied sites (perhaps wider)
  std::vector<std::uint8_t> rowTouched_;
  std::vector<std::uint8_t> rowCounted_;
  std::vector<EmptiedRow> rowEmptied_;  // see EmptiedRow
  // Per row that no step has touched since the set-up (every site empty and
  // stamped 0), the age ageing gave all its sites and the probability it
  // restored in all of them, which are then not written to ages_ and
  // probabilities_; none when the arrays hold them.
  std::vector<std::optional<std::int32_t>> rowCommonAge_;
  std::vector<std::optional<ProbabilityTable::Index>> rowCommonProbability_;
  std::int64_t stepsRun_ = 0;
  // The segregation pass's row: the sums, and the new codes first decided
  // as if no left neighbour changed.
  std::vector<std::uint8_t> rowSums_;
  std::vector<std::uint8_t> rowDecided_;
  // The row at hand in a step: which sites are candidates for growth, as
  // bytes and as bits; the codes of the first row and the
  // row above as they stood before the step; a row of empty codes.
  std::vector<std::uint8_t> rowMarks_;
  std::vector<std::uint64_t> rowCandidateBits_;
  std::vector<std::uint8_t> firstRowBefore_;
  std::array<std::vector<std::uint8_t>, 2> rowBefore_;
  std::vector<std::uint8_t> rowOfZeros_;
  RasterCanvas canvas_;
};

}  // namespace vellamir
