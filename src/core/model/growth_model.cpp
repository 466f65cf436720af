#include "core/model/growth_model.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "core/measures/lattice_form.h"
#include "core/model/passes/ageing.h"
#include "core/model/passes/counting.h"
#include "core/model/passes/growth.h"
#include "core/model/passes/marking.h"
#include "core/model/passes/segregation.h"
#include "core/model/site_codes.h"
#include "core/runtime/int_conversion.h"
#include "core/runtime/wrapping.h"

namespace vellamir {

namespace {

// A percentage as the extended quotient p / 100.
Extended Percent(std::int32_t percent) { return Extended::FromInteger(percent) / Extended::FromInteger(100); }

// A percentage as a double, rounded once from the extended quotient.
double PercentAsDouble(std::int32_t percent) { return Percent(percent).ToDouble(); }

// The smallest numerator k whose draw k * 2^-32 exceeds p (2^32 when none
// does): found by bisection with the extended comparison itself, which is
// monotone in k.
std::uint64_t FirstDrawAbove(Extended p) {
  std::uint64_t low = 0;            // every k below low does not exceed p
  std::uint64_t high = 1ULL << 32;  // every k from high on does
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (Extended::FromFraction32(static_cast<std::uint32_t>(middle)) > p) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

GrowthModel::GrowthModel(LatticeSize size, int rasterWidth, int rasterHeight, const ModelInputs& inputs,
                         StepReport& report, SeedSource& seeds)
    : inputs_(inputs),
      report_(report),
      seeds_(seeds),
      size_(size),
      centreX_(CentreOf(size.cols)),
      centreY_(CentreOf(size.rows)),
      near_(size, centreX_, centreY_),
      painter_(rasterWidth, rasterHeight,
               static_cast<std::size_t>(centreY_) * static_cast<std::size_t>(size.cols) +
                   static_cast<std::size_t>(centreX_)) {
  if (size.cols < 1 || size.rows < 1) throw std::invalid_argument("the lattice needs at least one site per side");
}

GrowthModel::GrowthModel(LatticeSize size, const ModelInputs& inputs, StepReport& report, SeedSource& seeds)
    : GrowthModel(size, size.cols * kPixelsPerSite, size.rows * kPixelsPerSite, inputs, report, seeds) {}

void GrowthModel::SetKeepingNeighbourCounts(bool on) {
  keepCounts_ = on;
  if (on) {
    store_.neighbourCounts.resize(store_.codes.size(), 0);
  } else {
    store_.neighbourCounts = {};
  }
}

void GrowthModel::SetPainting(bool on) { painter_.SetOn(on, store_); }

void GrowthModel::RowGreys(std::int32_t y, std::span<std::uint8_t> greys) const { painter_.RowGreys(store_, y, greys); }

TCell GrowthModel::Cells(std::int32_t x, std::int32_t y) const {
  const std::size_t i = store_.Index(x, y);
  TCell cell(PixelCentre(x), PixelCentre(y), 2);
  cell.SetState(StateOf(store_.codes[i]));
  cell.Probability = table_.Value(store_.ProbabilityIndexOf(i));
  cell.TimeStamp = store_.timeStamps[i];
  cell.Age = store_.AgeOf(i);
  cell.GrayLevel = painter_.GreyOf(store_, i);
  if (!store_.neighbourCounts.empty()) {
    cell.CountState1 = store_.neighbourCounts[i] & 0x0F;
    cell.CountState2 = store_.neighbourCounts[i] >> 4;
  }
  cell.Distance = Distance(cell.PositionX(), cell.PositionY(), PixelCentre(centreX_), PixelCentre(centreY_));
  return cell;
}

void GrowthModel::CreateCells() {
  store_.Create(size_, keepCounts_);
  const auto cols = static_cast<std::size_t>(size_.cols);
  candidates_.Allocate(cols);
  segregationRow_.Allocate(cols);
  rowOfZeros_.assign(cols + kRowSlack, 0);
  firstRowBefore_.assign(cols + kRowSlack, 0);
  for (std::vector<std::uint8_t>& copy : rowBefore_) copy.assign(cols + kRowSlack, 0);
  painter_.Reset(store_.codes.size());  // SetPainting(true) makes it later
  SetupLattice();
}

void GrowthModel::SetCellState(std::int32_t x, std::int32_t y, std::int32_t state) {
  store_.PlaceCode(x, y, CodeOf(state));
}

void GrowthModel::SetupLattice() {
  const std::int32_t percent = StrToInt(inputs_.Text(&ModelSettings::probab));
  const bool randomCells = inputs_.Box(&ModelSettings::randomCells);

  PrevTotal = PrevState2 = PrevState1 = 0;
  lastEvents_ = {};
  seeds_.Restart();
  Reseed();
  // Every site empty, with the extended p / 100 (the table's first entry,
  // index 0) and no time stamp; Age and the neighbour counts stay as they
  // were. Painted black.
  table_.Clear();
  table_.Add(Percent(percent));
  initialIndex_.reset();
  store_.Clear();
  painter_.SetGreysFromSetup(true);
  painter_.PaintSites(store_);

  if (randomCells) {
    // Painted black like empty sites (their grey is 0) until the first step.
    for (int seed = 0; seed < kRandomCells; ++seed) {
      const auto x = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(size_.cols)));
      const auto y = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(size_.rows)));
      store_.Occupy(store_.Index(x, y), CodeOf(1));
    }
  }

  const std::size_t centre = store_.Index(centreX_, centreY_);
  store_.Occupy(centre, CodeOf(1));
  painter_.Paint(store_, centre);

  report_.RestartChart();
}

GrowthModel::StepValues GrowthModel::ReadStepValues() {
  // Read in the order the step uses them, so that the first bad field is
  // the one reported. The set-up keeps the extended quotient p / 100 in each
  // site; the step rounds the same quotient to a double. For p = 60 the two
  // differ, so a site fresh from the set-up fails its first attempt without
  // a time stamp, while one whose probability ageing restored from the
  // double does stamp it: the rules depend on that difference.
  const std::int32_t pInitPercent = StrToInt(inputs_.Text(&ModelSettings::probab));
  const std::int32_t pStatePercent = StrToInt(inputs_.Text(&ModelSettings::statProb));
  const std::int32_t death = StrToInt(inputs_.Text(&ModelSettings::death));
  // The extended values (a division each, and a bisection for pState's
  // draw threshold) only when a percentage differs from the last step's.
  if (!lastValues_ || lastPercents_ != std::pair{pInitPercent, pStatePercent}) {
    StepValues values;
    values.pInitExtended = Extended::FromDouble(PercentAsDouble(pInitPercent));
    values.pStateExtended = Extended::FromDouble(PercentAsDouble(pStatePercent));
    values.firstDrawAbovePState = FirstDrawAbove(values.pStateExtended);
    lastValues_ = values;
    lastPercents_ = {pInitPercent, pStatePercent};
  }
  StepValues values = *lastValues_;
  values.death = death;
  values.aging = inputs_.Box(&ModelSettings::aging);
  return values;
}

ProbabilityTable::Index GrowthModel::IndexOfInitial(Extended pInit) {
  if (initialIndex_ && SameBits(pInit, initialValue_)) return *initialIndex_;
  initialValue_ = pInit;
  initialIndex_ = table_.Add(pInit);
  if (!initialIndex_) {
    // The table is full of chains of earlier values of the field: keep what
    // sites still hold, then add the new one.
    std::array<bool, ProbabilityTable::kCapacity> used{};
    for (const std::uint8_t index : store_.probabilities) used[index] = true;
    for (const auto& common : store_.rowCommonProbability) {
      if (common) used[*common] = true;
    }
    const auto moved = table_.Compact(used);
    for (std::uint8_t& index : store_.probabilities) index = moved[index];
    for (auto& common : store_.rowCommonProbability) {
      if (common) common = moved[*common];
    }
    store_.ForgetEmptiedRows();  // their restored index moved
    initialIndex_ = table_.Add(pInit);
    if (!initialIndex_) throw std::logic_error("growth probabilities need more room than the table has");
  }
  return *initialIndex_;
}

bool GrowthModel::RunTimeStep() {
  const StepValues values = ReadStepValues();
  table_.SetInitial(values.pInitExtended);
  // Entered before the step even without ageing, so that the table's room is
  // made here and never in the middle of a pass.
  const ProbabilityTable::Index reset = IndexOfInitial(values.pInitExtended);
  ++stepsRun_;
  Reseed();
  const StepCounts counts = MarkAgeAndGrow(values, reset);
  Segregate(store_, segregationRow_, keepCounts_);
  painter_.SetGreysFromSetup(false);
  painter_.PaintSites(store_);
  timeStep_ = WrapAdd(timeStep_, 1);
  ShowStatistics(counts);
  return timeStep_ == kRunLength;
}

StepCounts GrowthModel::MarkAgeAndGrow(const StepValues& values, ProbabilityTable::Index reset) {
  // Marking, ageing, growth and counting in one pass over the rows, each row
  // done while it is at hand. Ageing touches only the site at hand and draws
  // no random number, and a site's mark depends on its neighbours' codes
  // before the step: so this gives what the passes one after the other
  // give, if marking sees the codes as they stood before the step. Rows
  // below the one at hand are unchanged yet; the row itself and the row
  // above are read from copies taken before they changed, and the last row
  // reads the first row's copy, taken first. Rows with no occupied site in
  // or next to them have nothing to mark.
  SiteStore& store = store_;
  const std::size_t cols = store.Cols();
  const std::size_t rows = store.Rows();
  const auto before = [&](std::size_t y, std::vector<std::uint8_t>& copy) -> const std::uint8_t* {
    if (store.rowPopulation[y] == 0) return rowOfZeros_.data();
    std::memcpy(copy.data(), &store.codes[y * cols], cols);
    return copy.data();
  };
  const AgeingStep ageing{timeStep_, values.death, reset, stepsRun_};
  const GrowthStep growth{table_, near_, values.firstDrawAbovePState, timeStep_};
  const std::int32_t firstPopulation = store.rowPopulation[0];
  const Columns firstColumns = store.rowColumns[0];
  const std::uint8_t* first = before(0, firstRowBefore_);
  std::int32_t abovePopulation = store.rowPopulation[rows - 1];
  Columns aboveColumns = store.rowColumns[rows - 1];
  const std::uint8_t* above = &store.codes[(rows - 1) * cols];
  std::uint32_t state1 = 0;
  std::uint32_t state2 = 0;
  std::uint64_t cellsBefore = 0;  // the cells when the step began
  std::uint64_t births = 0;
  for (std::size_t y = 0; y < rows; ++y) {
    const bool last = y + 1 == rows;
    const std::int32_t population = store.rowPopulation[y];
    cellsBefore += static_cast<std::uint64_t>(population);
    const Columns columns = store.rowColumns[y];
    const std::int32_t belowPopulation = last ? firstPopulation : store.rowPopulation[y + 1];
    const Columns belowColumns = last ? firstColumns : store.rowColumns[y + 1];
    const std::uint8_t* below = last ? first : &store.codes[(y + 1) * cols];
    const bool near = abovePopulation + population + belowPopulation > 0;
    if (near) store.rowTouched[y] = 1;  // growth writes its stamps and probabilities
    const std::uint8_t* lineBefore = y == 0 ? first : before(y, rowBefore_[y % 2]);
    if (values.aging) AgeRow(store, y, ageing);
    // The run of the row's occupied sites, widened in registers to take in
    // the cells born (storing it in halves and reading it whole at once
    // would stall the processor's store forwarding).
    Columns occupied = store.rowColumns[y];
    if (near) {
      const Columns marked = store.NearColumns(aboveColumns, columns, belowColumns);
      MarkRow(above, lineBefore, below, &store.codes[y * cols], cols, marked, candidates_);
      const GrownRow grown = GrowRow(store, static_cast<std::int32_t>(y), marked, growth, candidates_, random_);
      births += static_cast<std::uint64_t>(grown.births);
      occupied = Columns{std::min(occupied.first, grown.columns.first), std::max(occupied.last, grown.columns.last)};
      store.rowColumns[y] = occupied;
    }
    // The row's population is counted here, after ageing and growth, in
    // the run of columns that holds its occupied sites (none when empty).
    if (!occupied.Empty()) {
      const auto from = static_cast<std::size_t>(occupied.first);
      const StateCounts row =
          CountStates(&store.codes[y * cols + from], static_cast<std::size_t>(occupied.last) + 1 - from);
      state1 += row.state1;
      state2 += row.state2;
      store.rowPopulation[y] = static_cast<std::int32_t>(row.state1 + row.state2);
      if (store.rowPopulation[y] == 0) store.rowColumns[y] = kNoColumns;
    }
    above = lineBefore;
    abovePopulation = population;
    aboveColumns = columns;
  }
  StepCounts counts;
  counts.state1 = static_cast<std::int32_t>(state1);
  counts.state2 = static_cast<std::int32_t>(state2);
  counts.total = counts.state1 + counts.state2;
  // Every cell that was there and is not died, since growth only adds.
  lastEvents_ = {births, cellsBefore + births - static_cast<std::uint64_t>(counts.total)};
  return counts;
}

FormCounts GrowthModel::Form(unsigned parts) const {
  FormScratch scratch;
  return Form(parts, scratch);
}

FormCounts GrowthModel::Form(unsigned parts, FormScratch& scratch) const {
  FormCounts counts = CountForm(store_, centreX_, centreY_, parts, scratch);
  counts.births = lastEvents_.births;
  counts.deaths = lastEvents_.deaths;
  return counts;
}

void GrowthModel::SetTimeStep(std::int32_t value) {
  timeStep_ = value;
  store_.ForgetEmptiedRows();  // the ages jump with the counter
}

void GrowthModel::ShowStatistics(const StepCounts& counts) {
  report_.StepCompleted(timeStep_, counts);
  if (timeStep_ < kRunLength) {
    report_.PlotStep(timeStep_, PreviousCounts(), counts);
    PrevTotal = counts.total;
    PrevState2 = counts.state2;
    PrevState1 = counts.state1;
  }
}

}  // namespace vellamir
