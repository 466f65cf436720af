#include "core/model/growth_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "core/model/passes/ageing.h"
#include "core/model/passes/growth.h"
#include "core/model/passes/marking.h"
#include "core/model/passes/segregation.h"
#include "core/model/site_bits.h"
#include "core/runtime/int_conversion.h"
#include "core/runtime/wrapping.h"

namespace vellamir {

namespace {

// Widens a run of columns to take in column x.
template <typename ColumnRun>
void Include(ColumnRun& columns, std::int32_t x) {
  columns.first = std::min(columns.first, x);
  columns.last = std::max(columns.last, x);
}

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
      cols_(size.cols),
      rows_(size.rows),
      centreX_(CentreOf(size.cols)),
      centreY_(CentreOf(size.rows)),
      near_(size, centreX_, centreY_),
      canvas_(rasterWidth, rasterHeight) {
  if (size.cols < 1 || size.rows < 1) throw std::invalid_argument("the lattice needs at least one site per side");
}

GrowthModel::GrowthModel(LatticeSize size, const ModelInputs& inputs, StepReport& report, SeedSource& seeds)
    : GrowthModel(size, size.cols * kPixelsPerSite, size.rows * kPixelsPerSite, inputs, report, seeds) {}

void GrowthModel::SetKeepingNeighbourCounts(bool on) {
  keepCounts_ = on;
  if (on) {
    neighbourCounts_.resize(codes_.size(), 0);
  } else {
    neighbourCounts_ = {};
  }
}

TCell GrowthModel::Cells(std::int32_t x, std::int32_t y) const {
  const std::size_t i = Index(x, y);
  TCell cell(PixelCentre(x), PixelCentre(y), 2);
  cell.SetState(StateOf(codes_[i]));
  cell.Probability = table_.Value(ProbabilityIndexOf(i));
  cell.TimeStamp = timeStamps_[i];
  cell.Age = AgeOf(i);
  cell.GrayLevel = GreyOf(i);
  if (!neighbourCounts_.empty()) {
    cell.CountState1 = neighbourCounts_[i] & 0x0F;
    cell.CountState2 = neighbourCounts_[i] >> 4;
  }
  cell.Distance = Distance(cell.PositionX(), cell.PositionY(), PixelCentre(centreX_), PixelCentre(centreY_));
  return cell;
}

std::uint64_t SiteBytes(LatticeSize size) {
  // One of each array CreateCells makes for every site (the state code, the
  // probability's index, the time stamp and the age), but the neighbour
  // counts and the painted greys, which are made only while kept.
  constexpr std::uint64_t kPerSite =
      sizeof(std::uint8_t) + sizeof(ProbabilityTable::Index) + sizeof(std::int32_t) + sizeof(std::int32_t);
  return kPerSite * static_cast<std::uint64_t>(size.cols) * static_cast<std::uint64_t>(size.rows);
}

void GrowthModel::CreateCells() {
  const std::size_t sites = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  codes_ = ZeroedArray<std::uint8_t>(sites, kRowSlack);
  probabilities_ = ZeroedArray<std::uint8_t>(sites);
  timeStamps_ = ZeroedArray<std::int32_t>(sites);
  ages_ = ZeroedArray<std::int32_t>(sites);
  rowPopulation_.assign(At(rows_), 0);
  rowColumns_.assign(At(rows_), kNoColumns);
  rowTouched_.assign(At(rows_), 0);
  rowCounted_.assign(At(rows_), 0);
  rowEmptied_.assign(At(rows_), EmptiedRow{});
  rowCommonAge_.assign(At(rows_), std::nullopt);
  rowCommonProbability_.assign(At(rows_), std::nullopt);
  rowSums_.assign(At(cols_) + kRowSlack, 0);
  rowDecided_.assign(At(cols_) + kRowSlack, 0);
  // Whole words of marks and then some: marking runs past the row's end.
  rowCandidateBits_.assign(WordsFor(At(cols_)), 0);
  rowMarks_.assign(WordsFor(At(cols_)) * kSitesPerWord + kRowSlack, 0);
  rowOfZeros_.assign(At(cols_) + kRowSlack, 0);
  firstRowBefore_.assign(At(cols_) + kRowSlack, 0);
  for (std::vector<std::uint8_t>& copy : rowBefore_) copy.assign(At(cols_) + kRowSlack, 0);
  if (keepCounts_) neighbourCounts_.assign(sites, 0);
  paintedGrey_.assign(painting_ ? sites : 0, -1);  // SetPainting(true) makes it later
  SetupLattice();
}

void GrowthModel::SetCellState(std::int32_t x, std::int32_t y, std::int32_t state) {
  const std::size_t i = Index(x, y);
  rowPopulation_[At(y)] += (state == 1 || state == 2 ? 1 : 0) - (codes_[i] != 0 ? 1 : 0);
  codes_[i] = CodeOf(state);
  rowEmptied_[At(y)].step = -1;
  if (codes_[i] != 0) Include(rowColumns_[At(y)], x);
}

void GrowthModel::Occupy(std::size_t i, std::uint8_t code) {
  const std::size_t y = i / At(cols_);
  if (codes_[i] == 0) ++rowPopulation_[y];
  codes_[i] = code;
  Include(rowColumns_[y], static_cast<std::int32_t>(i % At(cols_)));
}

GrowthModel::Columns GrowthModel::NearColumns(Columns a, Columns b, Columns c) const {
  const Columns near{std::min({a.first, b.first, c.first}) - 1, std::max({a.last, b.last, c.last}) + 1};
  if (near.first < 1 || near.last > cols_ - 2) return {0, cols_ - 1};
  return near;
}

void GrowthModel::SetupLattice() {
  const std::int32_t percent = StrToInt(inputs_.Text(&ModelSettings::probab));
  const bool randomCells = inputs_.Box(&ModelSettings::randomCells);

  PrevTotal = PrevState2 = PrevState1 = 0;
  seeds_.Restart();
  Reseed();
  // Every site empty, with the extended p / 100 (the table's first entry,
  // index 0) and no time stamp; Age and the neighbour counts stay as they
  // were. Only rows that a run touched hold anything else, and rows
  // ageing left with common values drop the restored probability. Painted
  // black.
  table_.Clear();
  table_.Add(Percent(percent));
  initialIndex_.reset();
  const std::size_t cols = At(cols_);
  for (std::size_t y = 0; y < At(rows_); ++y) {
    if (rowPopulation_[y] != 0) std::fill_n(&codes_[y * cols], cols, 0);
    if (rowTouched_[y] != 0) {
      std::fill_n(&probabilities_[y * cols], cols, 0);
      std::fill_n(&timeStamps_[y * cols], cols, 0);
    }
  }
  std::fill(rowPopulation_.begin(), rowPopulation_.end(), 0);
  std::fill(rowColumns_.begin(), rowColumns_.end(), kNoColumns);
  std::fill(rowCommonProbability_.begin(), rowCommonProbability_.end(), std::nullopt);
  std::fill(rowTouched_.begin(), rowTouched_.end(), 0);
  ForgetEmptiedRows();
  greysFromSetup_ = true;
  PaintSites();

  if (randomCells) {
    // Painted black like empty sites (their grey is 0) until the first step.
    for (int seed = 0; seed < kRandomCells; ++seed) {
      const auto x = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(cols_)));
      const auto y = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(rows_)));
      Occupy(Index(x, y), CodeOf(1));
    }
  }

  const std::size_t centre = Index(centreX_, centreY_);
  Occupy(centre, CodeOf(1));
  if (painting_) Paint(centre);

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
    for (const std::uint8_t index : probabilities_) used[index] = true;
    for (const auto& common : rowCommonProbability_) {
      if (common) used[*common] = true;
    }
    const auto moved = table_.Compact(used);
    for (std::uint8_t& index : probabilities_) index = moved[index];
    for (auto& common : rowCommonProbability_) {
      if (common) common = moved[*common];
    }
    ForgetEmptiedRows();  // their restored index moved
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
  if (keepCounts_) {
    SegregateRows<true>();
  } else {
    SegregateRows<false>();
  }
  greysFromSetup_ = false;
  PaintSites();
  timeStep_ = WrapAdd(timeStep_, 1);
  ShowStatistics(counts);
  return timeStep_ == kRunLength;
}

int GrowthModel::NeighbourCodeSum(std::int32_t x, std::int32_t y) const {
  const std::int32_t left = x == 0 ? cols_ - 1 : x - 1;
  const std::int32_t right = x == cols_ - 1 ? 0 : x + 1;
  const std::int32_t up = RowAbove(y);
  const std::int32_t down = RowBelow(y);
  return codes_[Index(left, up)] + codes_[Index(x, up)] + codes_[Index(right, up)] + codes_[Index(left, y)] +
         codes_[Index(right, y)] + codes_[Index(left, down)] + codes_[Index(x, down)] + codes_[Index(right, down)];
}

StepCounts GrowthModel::MarkAgeAndGrow(const StepValues& values, ProbabilityTable::Index reset) {
  // Marking, ageing, growth and counting in one pass over the rows, each row
  // done while it is at hand. Ageing touches only the site at hand and draws
  // no random number, and a site's mark depends on its neighbours' codes
  // before the step: so this gives what the passes one after the other
  // give, if marking sees the codes as they stood before the step. Rows below the one at hand are
  // unchanged yet; the row itself and the row above are read from copies
  // taken before they changed, and the last row reads the first row's copy,
  // taken first. Rows with no occupied site in or next to them have
  // nothing to mark.
  const std::size_t cols = At(cols_);
  const std::size_t rows = At(rows_);
  const auto before = [&](std::size_t y, std::vector<std::uint8_t>& copy) -> const std::uint8_t* {
    if (rowPopulation_[y] == 0) return rowOfZeros_.data();
    std::memcpy(copy.data(), &codes_[y * cols], cols);
    return copy.data();
  };
  const std::int32_t firstPopulation = rowPopulation_[0];
  const Columns firstColumns = rowColumns_[0];
  const std::uint8_t* first = before(0, firstRowBefore_);
  std::int32_t abovePopulation = rowPopulation_[rows - 1];
  Columns aboveColumns = rowColumns_[rows - 1];
  const std::uint8_t* above = &codes_[(rows - 1) * cols];
  std::uint32_t state1 = 0;
  std::uint32_t state2 = 0;
  for (std::size_t y = 0; y < rows; ++y) {
    const bool last = y + 1 == rows;
    const std::int32_t population = rowPopulation_[y];
    const Columns columns = rowColumns_[y];
    const std::int32_t belowPopulation = last ? firstPopulation : rowPopulation_[y + 1];
    const Columns belowColumns = last ? firstColumns : rowColumns_[y + 1];
    const std::uint8_t* below = last ? first : &codes_[(y + 1) * cols];
    const bool near = abovePopulation + population + belowPopulation > 0;
    if (near) rowTouched_[y] = 1;  // growth writes its stamps and probabilities
    const std::uint8_t* lineBefore = y == 0 ? first : before(y, rowBefore_[y % 2]);
    if (values.aging && !StaysEmptied(rowEmptied_[y], values.death, reset)) {
      if (rowTouched_[y] == 0 && population == 0) {
        AgeUntouchedRow(y, values.death, reset);
      } else {
        AgeRow(y, values.death, reset);
      }
    }
    // The run of the row's occupied sites, widened in registers to take in
    // the cells born (storing it in halves and reading it whole at once
    // would stall the processor's store forwarding).
    Columns occupied = rowColumns_[y];
    if (near) {
      const Columns marked = NearColumns(aboveColumns, columns, belowColumns);
      MarkCandidates(above, lineBefore, below, &codes_[y * cols], marked);
      const Columns born = GrowRow(static_cast<std::int32_t>(y), values, marked);
      occupied = Columns{std::min(occupied.first, born.first), std::max(occupied.last, born.last)};
      rowColumns_[y] = occupied;
    }
    // The row's population is counted here, after ageing and growth, in
    // the run of columns that holds its occupied sites (none when empty).
    if (!occupied.Empty()) {
      // Integer sums: any order gives the same counts.
      const std::uint8_t* codes = &codes_[y * cols + At(occupied.first)];
      const std::size_t width = At(occupied.last - occupied.first) + 1;
      std::uint32_t rowState1 = 0;
      std::uint32_t rowState2 = 0;
      // In chunks of at most 255 sites, whose counts fit a byte, so that
      // the vector lanes stay bytes until a chunk is summed up.
      for (std::size_t chunk = 0; chunk < width; chunk += 255) {
        const std::size_t chunkWidth = std::min<std::size_t>(255, width - chunk);
        std::uint8_t chunkState1 = 0;
        std::uint8_t chunkState2 = 0;
        for (std::size_t x = chunk; x < chunk + chunkWidth; ++x) {
          chunkState1 = static_cast<std::uint8_t>(chunkState1 + (codes[x] & 0x01U));
          chunkState2 = static_cast<std::uint8_t>(chunkState2 + (codes[x] >> 4U));
        }
        rowState1 += chunkState1;
        rowState2 += chunkState2;
      }
      state1 += rowState1;
      state2 += rowState2;
      rowPopulation_[y] = static_cast<std::int32_t>(rowState1 + rowState2);
      if (rowPopulation_[y] == 0) rowColumns_[y] = kNoColumns;
    }
    above = lineBefore;
    abovePopulation = population;
    aboveColumns = columns;
  }
  StepCounts counts;
  counts.state1 = static_cast<std::int32_t>(state1);
  counts.state2 = static_cast<std::int32_t>(state2);
  counts.total = counts.state1 + counts.state2;
  return counts;
}

void GrowthModel::MarkCandidates(const std::uint8_t* above, const std::uint8_t* line, const std::uint8_t* below,
                                 const std::uint8_t* now, Columns columns) {
  // A site is marked when at least one of its eight neighbours is occupied
  // (before the step); a marked site that is empty now, after ageing, is a
  // candidate for growth. The edge columns wrap around; the interior is
  // written so that the compiler does many sites at once.
  const std::size_t cols = At(cols_);
  std::uint8_t* __restrict candidates = rowMarks_.data();
  const auto markWrapped = [&](std::size_t x) {
    const std::size_t left = x == 0 ? cols - 1 : x - 1;
    const std::size_t right = x + 1 == cols ? 0 : x + 1;
    const unsigned occupied =
        above[left] | above[x] | above[right] | line[left] | line[right] | below[left] | below[x] | below[right];
    candidates[x] = occupied != 0 && now[x] == 0 ? 1 : 0;
  };
  const bool wholeRow = columns.first == 0 && At(columns.last) + 1 == cols;
  if (wholeRow) markWrapped(0);
  if (cols == 1) return;
  const std::size_t from = wholeRow ? 1 : At(columns.first);
  const std::size_t to = wholeRow ? cols - 1 : At(columns.last) + 1;
  MarkSites(above, line, below, now, candidates, from, to);
  if (wholeRow) markWrapped(cols - 1);
}

void GrowthModel::SetTimeStep(std::int32_t value) {
  timeStep_ = value;
  ForgetEmptiedRows();  // the ages jump with the counter
}

void GrowthModel::ForgetEmptiedRows() {
  for (EmptiedRow& row : rowEmptied_) row.step = -1;
}

bool GrowthModel::StaysEmptied(const EmptiedRow& row, std::int32_t death, ProbabilityTable::Index reset) const {
  if (row.step < 0 || row.reset != reset) return false;
  const std::int64_t since = stepsRun_ - row.step;
  return std::int64_t{row.leastAge} + since > death && std::int64_t{row.greatestAge} + since <= INT32_MAX;
}

void GrowthModel::AgeUntouchedRow(std::size_t y, std::int32_t death, ProbabilityTable::Index reset) {
  // Every site is empty with time stamp 0, so all have one age, and all
  // die together; the row keeps both as its common values.
  const std::int32_t age = WrapSub(timeStep_, 0);
  if (age <= death) {
    rowCommonAge_[y] = age;
    rowEmptied_[y] = EmptiedRow{};  // its sites live
    return;
  }
  rowCommonAge_[y] = 0;
  rowCommonProbability_[y] = reset;
  rowEmptied_[y] = EmptiedRow{stepsRun_, age, age, reset};
}

void GrowthModel::WriteHeldCommonValues(std::size_t y) {
  const std::size_t cols = At(cols_);
  if (rowCommonAge_[y]) std::fill_n(&ages_[y * cols], cols, *rowCommonAge_[y]);
  if (rowCommonProbability_[y]) std::fill_n(&probabilities_[y * cols], cols, *rowCommonProbability_[y]);
  rowCommonAge_[y].reset();
  rowCommonProbability_[y].reset();
}

void GrowthModel::AgeRow(std::size_t y, std::int32_t death, ProbabilityTable::Index reset) {
  // Over the row without branches.
  WriteCommonValues(y);
  const std::int32_t now = timeStep_;
  const std::size_t cols = At(cols_);
  const std::int32_t* stamps = &timeStamps_[y * cols];
  const std::uint32_t survivors =
      AgeSites(stamps, &ages_[y * cols], &codes_[y * cols], &probabilities_[y * cols], cols, now, death, reset);
  rowTouched_[y] = 1;
  if (survivors != 0) {
    rowEmptied_[y] = EmptiedRow{};
    return;
  }
  std::int32_t leastAge = INT32_MAX;
  std::int32_t greatestAge = INT32_MIN;
  for (std::size_t x = 0; x < cols; ++x) {
    const std::int32_t age = WrapSub(now, stamps[x]);
    leastAge = std::min(leastAge, age);
    greatestAge = std::max(greatestAge, age);
  }
  rowEmptied_[y] = EmptiedRow{stepsRun_, leastAge, greatestAge, reset};
}

GrowthModel::Columns GrowthModel::GrowRow(std::int32_t y, const StepValues& values, Columns columns) {
  // The candidates are taken as bits, 64 columns a word, and tried in scan
  // order by their trailing zeros: no list to build, and a row of a few
  // words has a few loop exits the processor cannot predict instead of
  // one per run of candidates. The sites near the centre are bits too.
  const auto begin = At(columns.first);
  const std::size_t end = At(columns.last) + 1;
  const std::size_t nearBegin = std::clamp(At(std::max(near_.Begin(y), 0)), begin, end);
  const std::size_t nearEnd = std::clamp(At(std::max(near_.End(y), 0)), nearBegin, end);
  const std::size_t firstWord = begin / kSitesPerWord;
  const std::size_t endWord = WordsFor(end);
  std::uint64_t* const words = rowCandidateBits_.data();
  std::uint64_t any = 0;
  for (std::size_t w = firstWord; w < endWord; ++w) {
    const std::size_t start = w * kSitesPerWord;
    words[w] = PackFlags(&rowMarks_[start]) & BitsBetween(start, begin, end);
    any |= words[w];
  }
  if (any == 0) return kNoColumns;
  WriteCommonValues(At(y));
  rowEmptied_[At(y)].step = -1;

  const std::size_t first = Index(0, y);
  std::uint32_t seed = random_.Seed();
  std::int32_t born = 0;
  for (std::size_t w = firstWord; w < endWord; ++w) {
    const std::size_t start = w * kSitesPerWord;
    const RowFields word{&table_.AllFields(),
                         &codes_[first + start],
                         &probabilities_[first + start],
                         &timeStamps_[first + start],
                         &ages_[first + start],
                         values.firstDrawAbovePState,
                         timeStep_};
    born += TryCandidates(words[w], BitsBetween(start, nearBegin, nearEnd), word, seed);
  }
  random_.SetSeed(seed);
  if (born == 0) return kNoColumns;
  // The cells born lie among the candidates: the run of these takes them in.
  std::size_t low = firstWord;
  while (words[low] == 0) ++low;
  std::size_t high = endWord - 1;
  while (words[high] == 0) --high;
  return Columns{
      static_cast<std::int32_t>(low * kSitesPerWord + At(std::countr_zero(words[low]))),
      static_cast<std::int32_t>(high * kSitesPerWord + kSitesPerWord - 1 - At(std::countl_zero(words[high])))};
}

template <bool kKeepCounts>
void GrowthModel::SegregateSite(std::size_t i, int sum) {
  if (kKeepCounts) neighbourCounts_[i] = static_cast<std::uint8_t>(sum);
  codes_[i] = Majority(codes_[i], static_cast<std::uint8_t>(sum));
}

template <bool kKeepCounts>
void GrowthModel::SegregateRows() {
  // In place and in scan order: a site sees the new states of the
  // neighbours already visited in this pass. Only occupied sites change, so
  // a row without one stays as it is; its neighbour counts, when kept, are
  // all 0 unless an occupied site is next to it.
  if (cols_ < 3 || rows_ < 3) {
    for (std::int32_t y = 0; y < rows_; ++y) {
      for (std::int32_t x = 0; x < cols_; ++x) SegregateSite<kKeepCounts>(Index(x, y), NeighbourCodeSum(x, y));
    }
    return;
  }
  for (std::int32_t y = 0; y < rows_; ++y) {
    const std::size_t row = At(y);
    if (kKeepCounts) {
      if (NearOccupied(y)) {
        SegregateRow<true>(y);
        rowCounted_[row] = 1;
      } else if (rowCounted_[row] != 0) {
        std::fill_n(&neighbourCounts_[Index(0, y)], At(cols_), 0);
        rowCounted_[row] = 0;
      }
    } else if (rowPopulation_[row] != 0) {
      const Columns columns = rowColumns_[row];
      if (columns.first >= 1 && columns.last <= cols_ - 2) {
        SegregateColumns(y, columns);
      } else {
        SegregateRow<false>(y);
      }
    }
  }
}

template <bool kKeepCounts>
void GrowthModel::SegregateRow(std::int32_t y) {
  // On a lattice of at least 3 x 3 the rows above and below stay as they
  // are while a row is done, and so does a site's right neighbour. So a row
  // is decided for all its sites at once, as if no left neighbour changed;
  // then one pass in scan order redoes the sites whose left neighbour did
  // change, which are few.
  const std::size_t last = At(cols_) - 1;
  const std::uint8_t* __restrict above = &codes_[Index(0, RowAbove(y))];
  const std::uint8_t* __restrict below = &codes_[Index(0, RowBelow(y))];
  std::uint8_t* __restrict line = &codes_[Index(0, y)];  // the old codes until the row is done
  std::uint8_t* __restrict sums = rowSums_.data();
  std::uint8_t* __restrict next = rowDecided_.data();  // the new codes
  DecideSites(above, line, below, sums, next, 1, last);
  const std::size_t first = Index(0, y);
  // The first site wraps round to the last column; line[last] and line[1]
  // are old, as due.
  const auto sum0 = static_cast<std::uint8_t>(above[last] + above[0] + above[1] + below[last] + below[0] + below[1] +
                                              line[last] + line[1]);
  next[0] = Majority(line[0], sum0);
  if (kKeepCounts) {
    neighbourCounts_[first] = sum0;
    std::memcpy(&neighbourCounts_[first + 1], sums + 1, last - 1);
  }
  // A site whose code changed makes its right neighbour's decision stale:
  // redo that one, with the new left code, and go on from it.
  for (std::size_t changed = ChangedFrom(next, line, 0, last - 1); changed + 1 < last;
       changed = ChangedFrom(next, line, changed + 1, last - 1)) {
    const std::size_t x = changed + 1;
    const auto sum = static_cast<std::uint8_t>(sums[x] - line[changed] + next[changed]);
    next[x] = Majority(line[x], sum);
    if (kKeepCounts) neighbourCounts_[first + x] = sum;
  }
  // The last site sees its left neighbour and, round the torus, the first
  // site of its row decided.
  const auto sumLast = static_cast<std::uint8_t>(above[last - 1] + above[last] + above[0] + below[last - 1] +
                                                 below[last] + below[0] + next[last - 1] + next[0]);
  next[last] = Majority(line[last], sumLast);
  if (kKeepCounts) neighbourCounts_[first + last] = sumLast;
  std::memcpy(line, next, last + 1);
}

void GrowthModel::SegregateColumns(std::int32_t y, Columns columns) {
  // As SegregateRow, on the columns that hold the row's occupied sites: the
  // sites next to them are empty and stay so, and none of them wraps round.
  const auto from = At(columns.first);
  const auto to = At(columns.last);
  const std::uint8_t* __restrict above = &codes_[Index(0, RowAbove(y))];
  const std::uint8_t* __restrict below = &codes_[Index(0, RowBelow(y))];
  std::uint8_t* __restrict line = &codes_[Index(0, y)];
  std::uint8_t* __restrict sums = rowSums_.data();
  std::uint8_t* __restrict next = rowDecided_.data();
  DecideSites(above, line, below, sums, next, from, to + 1);
  for (std::size_t changed = ChangedFrom(next, line, from, to); changed < to;
       changed = ChangedFrom(next, line, changed + 1, to)) {
    const std::size_t x = changed + 1;
    next[x] = Majority(line[x], static_cast<std::uint8_t>(sums[x] - line[changed] + next[changed]));
  }
  std::memcpy(line + from, next + from, to - from + 1);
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
