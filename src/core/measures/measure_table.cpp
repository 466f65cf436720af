/*
 * Holds the fixed table that turns a form's counts into named values, and works with choices of
 * its rows. A row's index is what the parts share: reading a list sets bits by index, and names,
 * needed parts and values are all built by walking those bits upwards, so the n-th name belongs to
 * the n-th value. Parts() has to reach the counting pass before values are taken, because a count
 * that was not made stays 0 and reads like a real result.
 */
#include "core/measures/measure_table.h"

namespace vellamir {

namespace {

// A row's place here is also its bit in MeasureSet, so inserting a row shifts the index of those
// after it. Some meanings lean on the row above ("the same pairs", "the largest such"), so those
// rows must stay together.
constexpr Measure kMeasures[] = {
    {.name = "births",
     .meaning = "sites that grew in this step's growth pass",
     .parts = kStepEvents,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.births); }},
    {.name = "deaths",
     .meaning = "cells that ageing removed in this step",
     .parts = kStepEvents,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.deaths); }},
    {.name = "frontier",
     .meaning = "empty sites with at least one occupied site among their eight neighbours",
     .parts = kNeighbourPairs,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.frontier); }},
    {.name = "like_pairs",
     .meaning = "pairs of neighbouring occupied sites in the same state, each pair once: every occupied site "
                "with its neighbours at (+1, 0), (-1, +1), (0, +1) and (+1, +1) (columns, rows)",
     .parts = kNeighbourPairs,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.likePairs); }},
    {.name = "unlike_pairs",
     .meaning = "the same pairs, in different states",
     .parts = kNeighbourPairs,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.unlikePairs); }},
    {.name = "like_share",
     .meaning = "like_pairs / (like_pairs + unlike_pairs); 0 when there are no pairs",
     .parts = kNeighbourPairs,
     .value = [](const FormCounts& c) { return MeasureValue::Ratio(c.likePairs, c.likePairs + c.unlikePairs); }},
    {.name = "domains1",
     .meaning = "connected groups of state-1 sites, joined through the eight neighbours",
     .parts = kDomains,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.domains[0]); }},
    {.name = "domains2",
     .meaning = "connected groups of state-2 sites",
     .parts = kDomains,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.domains[1]); }},
    {.name = "largest1",
     .meaning = "sites in the largest group of state 1; 0 when there is none",
     .parts = kDomains,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.largest[0]); }},
    {.name = "largest2",
     .meaning = "sites in the largest group of state 2; 0 when there is none",
     .parts = kDomains,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.largest[1]); }},
    {.name = "radius2",
     .meaning = "the mean over occupied sites of dx^2 + dy^2, in sites from the centre cell the shorter way "
                "round the torus; 0 when no site is occupied",
     .parts = kRadii,
     .value = [](const FormCounts& c) { return MeasureValue::Ratio(c.radiusSum, c.occupied); }},
    {.name = "max_radius2",
     .meaning = "the largest such dx^2 + dy^2; 0 when no site is occupied",
     .parts = kRadii,
     .value = [](const FormCounts& c) { return MeasureValue::Integer(c.maxRadius2); }},
};
// MeasureSet has one bit per possible row; std::bitset throws for an index past its end.
static_assert(std::size(kMeasures) <= kMaxMeasures);

}  // namespace

double MeasureValue::AsDouble() const {
  if (!ratio) return static_cast<double>(numerator);
  // With no pairs, like_share is 0 / 0, which would otherwise become NaN and spoil any sum it
  // enters.
  if (denominator == 0) return 0.0;
  // Both below 2^53, so both convert exactly and the one division rounds.
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

std::span<const Measure> Measures() { return kMeasures; }

std::vector<std::size_t> MeasureSet::Indices() const {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < Measures().size(); ++i) {
    if (chosen_.test(i)) indices.push_back(i);
  }
  return indices;
}

// Counts the chosen rows before `index`: with rows 2 and 5 chosen, row 5 gives 1. It does not
// check that `index` itself is chosen.
std::size_t MeasureSet::PositionOf(std::size_t index) const {
  std::size_t position = 0;
  for (std::size_t i = 0; i < index; ++i) position += chosen_.test(i) ? 1U : 0U;
  return position;
}

// births and deaths add no bits, so a set of only those gives 0 and CountForm makes no pass.
unsigned MeasureSet::Parts() const {
  unsigned parts = 0;
  for (const std::size_t i : Indices()) parts |= Measures()[i].parts;
  return parts;
}

std::string MeasureSet::Names() const {
  std::string names;
  for (const std::size_t i : Indices()) {
    if (!names.empty()) names += ',';
    names += Measures()[i].name;
  }
  return names;
}

std::optional<std::size_t> FindMeasure(std::string_view name) {
  for (std::size_t i = 0; i < Measures().size(); ++i) {
    if (Measures()[i].name == name) return i;
  }
  return std::nullopt;
}

// An empty result means success. Names before a bad one stay in `set`: "frontier,foo,births" adds
// frontier, returns "foo" and never reaches births.
std::optional<std::string> AddMeasures(std::string_view list, MeasureSet& set) {
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (name == "all") {
      for (std::size_t i = 0; i < Measures().size(); ++i) set.Add(i);
    } else {
      const std::optional<std::size_t> i = FindMeasure(name);
      if (!i) return std::string(name);
      set.Add(*i);
    }
    if (comma == std::string_view::npos) return std::nullopt;
    // A trailing comma leaves an empty last name, which matches no row and is returned as the bad
    // one.
    list.remove_prefix(comma + 1);
  }
}

// Zero counts suffice because each row makes the same kind of value whatever the counts; `index`
// must be a valid row, as the span does not check it.
bool IsQuotient(std::size_t index) { return Measures()[index].value(FormCounts{}).ratio; }

std::vector<MeasureValue> MeasureValues(const MeasureSet& set, const FormCounts& counts) {
  std::vector<MeasureValue> values;
  for (const std::size_t i : set.Indices()) values.push_back(Measures()[i].value(counts));
  return values;
}

}  // namespace vellamir
