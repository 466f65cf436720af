#include "core/model/passes/ageing.h"

#include <algorithm>

namespace vellamir {

namespace {

void AgeUntouchedRow(SiteStore& store, std::size_t y, const AgeingStep& step) {
  // Every site is empty with time stamp 0, so all have one age, and all
  // die together; the row keeps both as its common values.
  const std::int32_t age = WrapSub(step.now, 0);
  if (age <= step.death) {
    store.rowCommonAge[y] = age;
    store.rowEmptied[y] = EmptiedRow{};  // its sites live
    return;
  }
  store.rowCommonAge[y] = 0;
  store.rowCommonProbability[y] = step.reset;
  store.rowEmptied[y] = EmptiedRow{step.stepsRun, age, age, step.reset};
}

void AgeRowSites(SiteStore& store, std::size_t y, const AgeingStep& step) {
  // Over the row without branches.
  store.WriteCommonValues(y);
  const std::size_t cols = store.Cols();
  const std::size_t first = y * cols;
  const std::int32_t* stamps = &store.timeStamps[first];
  const std::uint32_t survivors = AgeSites(stamps, &store.ages[first], &store.codes[first], &store.probabilities[first],
                                           cols, step.now, step.death, step.reset);
  store.rowTouched[y] = 1;
  if (survivors != 0) {
    store.rowEmptied[y] = EmptiedRow{};
    return;
  }
  std::int32_t leastAge = INT32_MAX;
  std::int32_t greatestAge = INT32_MIN;
  for (std::size_t x = 0; x < cols; ++x) {
    const std::int32_t age = WrapSub(step.now, stamps[x]);
    leastAge = std::min(leastAge, age);
    greatestAge = std::max(greatestAge, age);
  }
  store.rowEmptied[y] = EmptiedRow{step.stepsRun, leastAge, greatestAge, step.reset};
}

}  // namespace

void AgeLiveRow(SiteStore& store, std::size_t y, const AgeingStep& step) {
  if (store.rowTouched[y] == 0 && store.rowPopulation[y] == 0) {
    AgeUntouchedRow(store, y, step);
  } else {
    AgeRowSites(store, y, step);
  }
}

}  // namespace vellamir
