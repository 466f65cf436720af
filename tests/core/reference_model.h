// The automaton written the slow, plain way: one record per site with its
// extended probability, every pass a loop over all sites in scan order, each
// rule as it reads. The model's fast storage (probability indices, skipped
// rows, decided-then-redone segregation) is held to this on random lattices
// and field changes; it lives in the tests only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/measures/form_counts.h"
#include "core/model/geometry.h"
#include "core/model/growth_model.h"
#include "core/model/model_inputs.h"
#include "core/runtime/extended.h"
#include "core/runtime/int_conversion.h"
#include "core/runtime/random_generator.h"
#include "core/runtime/seed_source.h"
#include "core/runtime/wrapping.h"
#include "plain_form.h"

namespace vellamir::testing {

class ReferenceModel {
 public:
  struct Site {
    std::int32_t state = 0;
    Extended probability;
    std::int32_t timeStamp = 0;
    std::int32_t age = 0;
    std::int32_t countState1 = 0;
    std::int32_t countState2 = 0;
    bool flag = false;
    bool nearCentre = false;
  };

  ReferenceModel(LatticeSize size, const ModelInputs& inputs, SeedSource& seeds)
      : cols_(size.cols), rows_(size.rows), inputs_(inputs), seeds_(seeds), sites_(Sites(size)) {
    const std::int32_t cx = CentreOf(cols_);
    const std::int32_t cy = CentreOf(rows_);
    for (std::int32_t y = 0; y < rows_; ++y) {
      for (std::int32_t x = 0; x < cols_; ++x) {
        At(x, y).nearCentre = Distance(PixelCentre(x), PixelCentre(y), PixelCentre(cx), PixelCentre(cy)) < 100;
      }
    }
  }

  // The field texts are all read before anything changes, as the model does;
  // a bad one throws EConvertError.
  void Setup() {
    const std::int32_t percent = StrToInt(inputs_.Text(&ModelSettings::probab));
    previous_ = {};
    births_ = 0;
    deaths_ = 0;
    seeds_.Restart();
    random_.SetSeed(seeds_.NextSeed());
    const Extended p = Extended::FromInteger(percent) / Extended::FromInteger(100);
    for (Site& site : sites_) {
      site.state = 0;
      site.flag = false;
      site.probability = p;
      site.timeStamp = 0;
    }
    if (inputs_.Box(&ModelSettings::randomCells)) {
      for (int seed = 0; seed < kRandomCells; ++seed) {
        const auto x = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(cols_)));
        const auto y = static_cast<std::int32_t>(random_.NextInt(static_cast<std::uint32_t>(rows_)));
        At(x, y).state = 1;
      }
    }
    At(CentreOf(cols_), CentreOf(rows_)).state = 1;
  }

  StepCounts Step() {
    const double pInit = AsDouble(StrToInt(inputs_.Text(&ModelSettings::probab)));
    const double pState = AsDouble(StrToInt(inputs_.Text(&ModelSettings::statProb)));
    const std::int32_t death = StrToInt(inputs_.Text(&ModelSettings::death));
    random_.SetSeed(seeds_.NextSeed());

    for (std::int32_t y = 0; y < rows_; ++y) {
      for (std::int32_t x = 0; x < cols_; ++x) {
        const auto [one, two] = NeighbourStates(x, y);
        At(x, y).flag = one + two > 0;
      }
    }
    births_ = 0;
    deaths_ = 0;
    if (inputs_.Box(&ModelSettings::aging)) {
      for (Site& site : sites_) {
        site.age = WrapSub(timeStep_, site.timeStamp);
        if (site.age > death) {
          deaths_ += site.state != 0 ? 1 : 0;
          site.age = 0;
          site.state = 0;
          site.probability = Extended::FromDouble(pInit);
        }
      }
    }
    StepCounts counts;
    const Extended pStateExtended = Extended::FromDouble(pState);
    for (Site& site : sites_) {
      if (site.flag && site.state == 0) {
        if (random_.NextReal() < site.probability) {
          ++births_;
          site.timeStamp = timeStep_;
          site.age = 0;
          const bool above = random_.NextReal() > pStateExtended;
          site.state = site.nearCentre ? (above ? 2 : 1) : (above ? 1 : 2);
        } else {
          if (site.probability == Extended::FromDouble(pInit)) site.timeStamp = timeStep_;
          site.probability = site.probability * site.probability;
        }
      }
      site.flag = false;
      counts.total += site.state > 0 ? 1 : 0;
      counts.state2 += site.state == 2 ? 1 : 0;
      counts.state1 += site.state == 1 ? 1 : 0;
    }
    for (std::int32_t y = 0; y < rows_; ++y) {
      for (std::int32_t x = 0; x < cols_; ++x) {
        const auto [one, two] = NeighbourStates(x, y);
        Site& site = At(x, y);
        site.countState1 = one;
        site.countState2 = two;
        if (site.state > 0) {
          if (two > 4) {
            site.state = 2;
          } else if (one > 4) {
            site.state = 1;
          }
        }
      }
    }
    timeStep_ = WrapAdd(timeStep_, 1);
    if (timeStep_ < kRunLength) previous_ = counts;
    return counts;
  }

  const Site& At(std::int32_t x, std::int32_t y) const { return sites_[Index(x, y)]; }
  Site& At(std::int32_t x, std::int32_t y) { return sites_[Index(x, y)]; }
  void SetState(std::int32_t x, std::int32_t y, std::int32_t state) { At(x, y).state = state; }
  std::int32_t TimeStep() const { return timeStep_; }
  void SetTimeStep(std::int32_t value) { timeStep_ = value; }
  StepCounts PreviousCounts() const { return previous_; }
  // The lattice's form as the last step left it, with its births and
  // deaths (0 after a set-up), by the plain loops.
  FormCounts Form() const {
    std::vector<int> states;
    for (const Site& site : sites_) states.push_back(site.state);
    FormCounts form = PlainForm({cols_, rows_}, states, CentreOf(cols_), CentreOf(rows_));
    form.births = births_;
    form.deaths = deaths_;
    return form;
  }

 private:
  struct StateCounts {
    std::int32_t one;
    std::int32_t two;
  };

  static std::vector<Site> Sites(LatticeSize size) {
    return std::vector<Site>(static_cast<std::size_t>(size.cols) * static_cast<std::size_t>(size.rows));
  }
  static double AsDouble(std::int32_t percent) {
    return (Extended::FromInteger(percent) / Extended::FromInteger(100)).ToDouble();
  }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
  }
  // The eight neighbours' states as they stand now, round the torus (on a
  // narrow lattice the same site may count more than once, as the rule's
  // wrapped indices have it).
  StateCounts NeighbourStates(std::int32_t x, std::int32_t y) const {
    StateCounts counts{0, 0};
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const std::int32_t state = At((x + dx + cols_) % cols_, (y + dy + rows_) % rows_).state;
        counts.one += state == 1 ? 1 : 0;
        counts.two += state == 2 ? 1 : 0;
      }
    }
    return counts;
  }

  std::int32_t cols_;
  std::int32_t rows_;
  const ModelInputs& inputs_;
  SeedSource& seeds_;
  std::vector<Site> sites_;
  RandomGenerator random_;
  std::int32_t timeStep_ = 0;
  StepCounts previous_;
  std::uint64_t births_ = 0;
  std::uint64_t deaths_ = 0;
};

}  // namespace vellamir::testing
