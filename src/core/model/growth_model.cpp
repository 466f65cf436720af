#include "core/model/growth_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/runtime/int_conversion.h"
#include "core/runtime/wrapping.h"
#include "numeric/round_half_even.h"

namespace vellamir {

namespace {

// A percentage as the extended quotient p / 100.
Extended Percent(std::int32_t percent) { return Extended::FromInteger(percent) / Extended::FromInteger(100); }

// A percentage as a double, rounded once from the extended quotient.
double PercentAsDouble(std::int32_t percent) { return Percent(percent).ToDouble(); }

}  // namespace

GrowthModel::GrowthModel(LatticeSize size, int rasterWidth, int rasterHeight, const ModelInputs& inputs,
                         StepReport& report, SeedSource& seeds)
    : inputs_(inputs),
      report_(report),
      seeds_(seeds),
      cols_(size.cols),
      rows_(size.rows),
      centreX_(static_cast<std::int32_t>(RoundHalfEven(size.cols / 2.0))),
      centreY_(static_cast<std::int32_t>(RoundHalfEven(size.rows / 2.0))),
      canvas_(rasterWidth, rasterHeight) {
  if (size.cols < 1 || size.rows < 1) throw std::invalid_argument("the lattice needs at least one site per side");
  flags_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
  codes_.assign(flags_.size(), 0);
  paintedGrey_.assign(flags_.size(), -1);
}

GrowthModel::GrowthModel(LatticeSize size, const ModelInputs& inputs, StepReport& report, SeedSource& seeds)
    : GrowthModel(size, size.cols * 4, size.rows * 4, inputs, report, seeds) {}

LatticeSize GrowthModel::LatticeSizeForPanel(int width, int height) {
  return {static_cast<std::int32_t>(RoundHalfEven(width / 4.0)),
          static_cast<std::int32_t>(RoundHalfEven(height / 4.0))};
}

std::int32_t GrowthModel::Distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t dx = WrapSub(x1, x2);
  const std::int32_t dy = WrapSub(y1, y2);
  // The rounded root of an integer s never lies near a half (sqrt(s) = k + 1/2
  // would need s = k^2 + k + 1/4), it stays at least 1/(8k + 8) away from one.
  // While s is exact in a double, the double root, correctly rounded, is
  // therefore rounded to the same integer as the extended root: use the
  // faster one there. That covers every lattice the model accepts.
  constexpr std::int32_t kExactInDouble = 1 << 20;
  if (dx > -kExactInDouble && dx < kExactInDouble && dy > -kExactInDouble && dy < kExactInDouble) {
    const auto sum = static_cast<double>(std::int64_t{dx} * dx + std::int64_t{dy} * dy);
    return static_cast<std::int32_t>(RoundHalfEven(std::sqrt(sum)));
  }
  return ExtendedDistance(x1, y1, x2, y2);
}

std::int32_t GrowthModel::ExtendedDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The squares and their sum are below 2^64 and exact in the extended
  // format's 64-bit significand, so they are summed as integers.
  const std::int64_t dx = WrapSub(x1, x2);
  const std::int64_t dy = WrapSub(y1, y2);
  const auto sum = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
  const double root = Sqrt(Extended::FromUnsigned(sum)).ToDouble();
  return static_cast<std::int32_t>(RoundHalfEven(root));
}

void GrowthModel::SetPainting(bool on) {
  const bool wasOn = painting_;
  painting_ = on;
  if (on && !wasOn) PaintAll();
}

void GrowthModel::PaintAll() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i].Draw(canvas_);
    paintedGrey_[i] = static_cast<std::int16_t>(cells_[i].GrayLevel & 0xFF);
  }
}

void GrowthModel::CreateCells() {
  cells_.clear();
  cells_.reserve(flags_.size());
  for (std::int32_t y = 0; y < rows_; ++y) {
    for (std::int32_t x = 0; x < cols_; ++x) cells_.emplace_back(4 * x + 2, 4 * y + 2, 2, 0);
  }
  SetupLattice();
}

void GrowthModel::SetupLattice() {
  const std::int32_t percent = StrToInt(inputs_.Text(&ModelSettings::probab));
  const bool randomCells = inputs_.Box(&ModelSettings::randomCells);

  PrevTotal = PrevState2 = PrevState1 = 0;
  seeds_.Restart();
  Reseed();
  const Extended probability = Percent(percent);
  const TCell& centre = Centre();
  const std::int32_t centreX = centre.PositionX();
  const std::int32_t centreY = centre.PositionY();
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    TCell& c = cells_[i];
    SetSiteState(i, 0);
    flags_[i] = 0;
    c.Probability = probability;
    c.GrayLevel = 0;
    c.TimeStamp = 0;
    Paint(i);
    c.Distance = Distance(c.PositionX(), c.PositionY(), centreX, centreY);
  }

  if (randomCells) {
    for (int seed = 0; seed < 21; ++seed) {
      const auto x = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(cols_)));
      const auto y = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(rows_)));
      SetSiteState(Index(x, y), 1);
      Paint(Index(x, y));
    }
  }

  const std::size_t centreIndex = Index(centreX_, centreY_);
  SetSiteState(centreIndex, 1);
  cells_[centreIndex].GrayLevel = 255 * cells_[centreIndex].State();
  Paint(centreIndex);

  report_.RestartChart();
}

GrowthModel::StepValues GrowthModel::ReadStepValues() const {
  // Read in the order the step uses them, so that the first bad field is
  // the one reported.
  StepValues values;
  const std::int32_t probab = StrToInt(inputs_.Text(&ModelSettings::probab));
  values.pInit = PercentAsDouble(probab);
  values.pState = PercentAsDouble(StrToInt(inputs_.Text(&ModelSettings::statProb)));
  values.death = StrToInt(inputs_.Text(&ModelSettings::death));
  values.pReset = values.pInit;
  values.pInitExtended = Extended::FromDouble(values.pInit);
  values.pStateExtended = Extended::FromDouble(values.pState);
  values.pResetExtended = values.pInitExtended;
  values.aging = inputs_.Box(&ModelSettings::aging);
  return values;
}

bool GrowthModel::RunTimeStep() {
  const StepValues values = ReadStepValues();
  Reseed();
  ReadCodesFromCells();
  for (std::int32_t y = 0; y < rows_; ++y) MarkRow(y);
  const StepCounts counts = AgeGrowAndCount(values);
  SegregateAndPaint();
  timeStep_ = WrapAdd(timeStep_, 1);
  ShowStatistics(counts);
  return timeStep_ == kRunLength;
}

void GrowthModel::ReadCodesFromCells() {
  // The cells are the record; a caller may have set states directly.
  if (!codesStale_) return;
  codesStale_ = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) codes_[i] = CodeOf(cells_[i].State());
}

void GrowthModel::MarkRow(std::int32_t y) {
  // The edge sites wrap around; the interior needs no wrapping, and its loop
  // is written so that the compiler can mark many sites at once.
  MarkNeighbourhood(0, y);
  if (cols_ == 1) return;
  const auto [above, line, below] = RowsAround(y);
  std::int32_t* __restrict flags = &flags_[Index(0, y)];
  const std::size_t end = At(cols_) - 1;
  for (std::size_t x = 1; x < end; ++x) {
    const unsigned occupied =
        above[x - 1] | above[x] | above[x + 1] | line[x - 1] | line[x + 1] | below[x - 1] | below[x] | below[x + 1];
    flags[x] = occupied != 0 ? 1 : 0;
  }
  MarkNeighbourhood(cols_ - 1, y);
}

void GrowthModel::MarkNeighbourhood(std::int32_t x, std::int32_t y) {
  // A site is marked when at least one of its eight neighbours is occupied.
  flags_[Index(x, y)] = NeighbourCodeSum(x, y) != 0 ? 1 : 0;
}

void GrowthModel::ApplyAgeing(std::size_t index, const StepValues& values) {
  TCell& c = cells_[index];
  c.Age = WrapSub(timeStep_, c.TimeStamp);
  if (c.Age > values.death) {
    // Empty sites too: one whose time stamp lies far back gets its growth
    // probability restored, undoing the decay of long waiting.
    c.Age = 0;
    SetSiteState(index, 0);
    c.Probability = values.pResetExtended;
  }
}

void GrowthModel::TryGrowth(std::size_t index, const StepValues& values) {
  TCell& c = cells_[index];
  if (random_.NextReal() < c.Probability) {
    c.TimeStamp = timeStep_;
    c.Age = 0;
    const bool above = random_.NextReal() > values.pStateExtended;
    // Near the centre a new cell takes state 1 with probability pState, from
    // 100 pixels outward state 2.
    if (c.Distance < 100) {
      SetSiteState(index, above ? 2 : 1);
    } else {
      SetSiteState(index, above ? 1 : 2);
    }
  } else {
    if (c.Probability == values.pInitExtended) c.TimeStamp = timeStep_;
    c.Probability = c.Probability * c.Probability;
  }
}

StepCounts GrowthModel::AgeGrowAndCount(const StepValues& values) {
  // The ageing pass and the growth pass in one sweep. Both touch only the
  // site at hand, ageing draws no random number and the growth pass reads
  // the flags fixed before ageing, so ageing site i right before its growth
  // decision gives exactly what two whole passes would.
  StepCounts counts;
  const std::size_t sites = cells_.size();
  for (std::size_t i = 0; i < sites; ++i) {
    if (values.aging) ApplyAgeing(i, values);
    if (flags_[i] == 1 && codes_[i] == 0) TryGrowth(i, values);
    const std::uint8_t code = codes_[i];  // 1 for state 1, 16 for state 2
    counts.state1 += code & 0x01;
    counts.state2 += code >> 4;
  }
  counts.total = counts.state1 + counts.state2;
  std::fill(flags_.begin(), flags_.end(), 0);  // every flag is 0 between steps
  return counts;
}

void GrowthModel::CountNeighbours(TCell& c, const NeighbourRows& rows, std::size_t left, std::size_t x,
                                  std::size_t right) {
  const int sum = rows.CodeSum(left, x, right);
  c.CountState1 += sum & 0x0F;
  c.CountState2 += sum >> 4;
}

void GrowthModel::SegregateSite(std::size_t index, const NeighbourRows& rows, std::size_t left, std::size_t x,
                                std::size_t right) {
  TCell& c = cells_[index];
  c.CountState2 = 0;
  c.CountState1 = 0;
  CountNeighbours(c, rows, left, x, right);
  if (c.State() > 0) {
    if (c.CountState2 > 4) {
      SetSiteState(index, 2);
    } else if (c.CountState1 > 4) {
      SetSiteState(index, 1);
    }
  }
  c.GrayLevel = WrapMul(WrapSub(127, WrapMul(2, c.Age)), c.State());
  Paint(index);
}

void GrowthModel::SegregateAndPaint() {
  // In place and in scan order: a site sees the new states of the
  // neighbours already visited in this pass, as the codes change with them.
  // The first and last sites of a row wrap around; the others need not.
  const std::size_t last = At(cols_) - 1;
  for (std::int32_t y = 0; y < rows_; ++y) {
    const NeighbourRows rows = RowsAround(y);
    const std::size_t first = Index(0, y);
    SegregateSite(first, rows, last, 0, last == 0 ? 0 : 1);
    if (last == 0) continue;
    for (std::size_t x = 1; x < last; ++x) SegregateSite(first + x, rows, x - 1, x, x + 1);
    SegregateSite(first + last, rows, last - 1, last, 0);
  }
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
