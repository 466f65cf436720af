// The lattice of cells, its set-up, and the time step of the automaton.
//
// GUI-free: the desktop window, the batch runner, the tests and the
// benchmarks all run this very class. It reads its fields through
// ModelInputs, reports through StepReport, paints into its own raster and
// takes every re-seed of its generator from a SeedSource.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/measures/form_counts.h"
#include "core/measures/lattice_form.h"
#include "core/model/cell.h"
#include "core/model/geometry.h"
#include "core/model/lattice_limits.h"
#include "core/model/model_inputs.h"
#include "core/model/passes/row_buffers.h"
#include "core/model/probability_table.h"
#include "core/model/raster_canvas.h"
#include "core/model/site_painter.h"
#include "core/model/site_store.h"
#include "core/model/step_report.h"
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

  std::int32_t ColCount() const { return size_.cols; }
  std::int32_t RowCount() const { return size_.rows; }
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
  const RasterCanvas& Raster() const { return painter_.Canvas(); }
  // The form of the lattice as the last step left it (FormPart bits say
  // which parts to count), with that step's births and deaths; all 0
  // before the first step of a run. A caller that counts at every step
  // keeps a scratch for it.
  FormCounts Form(unsigned parts, FormScratch& scratch) const;
  FormCounts Form(unsigned parts) const;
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

  void Reseed() { random_.SetSeed(seeds_.NextSeed()); }
  StepValues ReadStepValues();
  // The table index of pInit for ageing to restore, making room in the
  // table when a changed pInit finds it full.
  ProbabilityTable::Index IndexOfInitial(Extended pInit);
  // Marking, ageing, growth and counting, row by row.
  StepCounts MarkAgeAndGrow(const StepValues& values, ProbabilityTable::Index reset);
  void ShowStatistics(const StepCounts& counts);

  const ModelInputs& inputs_;
  StepReport& report_;
  SeedSource& seeds_;
  LatticeSize size_;
  std::int32_t centreX_;
  std::int32_t centreY_;
  NearCentre near_;  // the sites nearer than 100 pixels to the centre
  std::int32_t timeStep_ = 0;
  std::int32_t PrevTotal = 0;
  std::int32_t PrevState2 = 0;
  std::int32_t PrevState1 = 0;
  RandomGenerator random_;
  bool keepCounts_ = true;

  SiteStore store_;
  ProbabilityTable table_;
  // The index of the pInit ageing last restored, while the table holds it.
  std::optional<ProbabilityTable::Index> initialIndex_;
  // The last step's percentages of pInit and pState and what was made of
  // them, which most steps read again.
  std::pair<std::int32_t, std::int32_t> lastPercents_;
  std::optional<StepValues> lastValues_;
  Extended initialValue_;
  std::int64_t stepsRun_ = 0;
  // The last step's births and the cells it lost to ageing.
  struct StepEvents {
    std::uint64_t births = 0;
    std::uint64_t deaths = 0;
  } lastEvents_;
  CandidateRow candidates_;
  SegregationRow segregationRow_;
  // The codes of the first row and the row above as they stood before the
  // step, which marking reads after they changed; a row of empty codes.
  std::vector<std::uint8_t> firstRowBefore_;
  std::array<std::vector<std::uint8_t>, 2> rowBefore_;
  std::vector<std::uint8_t> rowOfZeros_;
  SitePainter painter_;
};

}  // namespace vellamir
