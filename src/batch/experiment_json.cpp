/*
 * Converts an experiment's options and seed to JSON and back, so both directions must agree on
 * every member name. Reading goes in two stages: first the members are fetched and converted,
 * where a missing, mistyped or unusable one throws and ExperimentFromJson turns the exception into
 * a sentence; then the filled options are checked for range and size.
 */
#include "experiment_json.h"

#include "experiment_plan.h"

namespace vellamir::batch {

namespace {

using Json = nlohmann::ordered_json;

// Compares against NameOf, which ExperimentJson also writes with, so the two spellings cannot
// drift apart. A name left out of this list would be written but refused on reading.
std::optional<Variation::Name> VariationNamed(const std::string& text) {
  for (const auto name : {Variation::Name::Probab, Variation::Name::StatProb, Variation::Name::Death,
                          Variation::Name::RandomCells, Variation::Name::Aging}) {
    if (NameOf(name) == text) return name;
  }
  return std::nullopt;
}

// Throws Json::type_error or out_of_range (caught by the caller) for a
// member of the wrong type or a missing one.
template <typename T>
T Member(const Json& json, const char* name) {
  return json.at(name).get<T>();
}

Variation VariationFrom(const Json& json) {
  const std::optional<Variation::Name> name = VariationNamed(Member<std::string>(json, "name"));
  if (!name) throw std::invalid_argument("an unknown variation");
  Variation variation{*name, Member<std::vector<std::string>>(json, "values")};
  if (variation.values.empty()) throw std::invalid_argument("a variation without values");
  // A setting takes a box text other than "on" as off, so a value such as "true" is refused here
  // instead of quietly running as off.
  const bool box = *name == Variation::Name::RandomCells || *name == Variation::Name::Aging;
  for (const std::string& value : variation.values) {
    if (box && value != "on" && value != "off") throw std::invalid_argument("a box varied over other than on/off");
  }
  return variation;
}

}  // namespace

Json ExperimentJson(const BatchOptions& options, std::uint64_t seed) {
  // Made an array explicitly, so that an experiment without variations is written as [] and not as
  // null.
  Json vary = Json::array();
  for (const Variation& variation : options.vary) {
    vary.push_back({{"name", NameOf(variation.name)}, {"values", variation.values}});
  }
  return {{"seed", seed},
          {"steps", options.steps},
          {"lattice", {{"cols", options.lattice.cols}, {"rows", options.lattice.rows}}},
          {"runs", options.Runs()},
          {"summary", options.summary},
          {"probab", options.probab},
          {"statprob", options.statProb},
          {"death", options.death},
          {"random_cells", options.randomCells},
          {"aging", options.aging},
          {"vary", vary}};
}

std::variant<ExperimentIdentity, std::string> ExperimentFromJson(const Json& json) {
  ExperimentIdentity identity;
  BatchOptions& options = identity.options;
  try {
    if (!json.is_object()) return std::string("the experiment is not an object");
    identity.seed = Member<std::uint64_t>(json, "seed");
    options.seed = identity.seed;
    options.steps = Member<std::uint64_t>(json, "steps");
    const Json& lattice = json.at("lattice");
    options.lattice = {Member<std::int32_t>(lattice, "cols"), Member<std::int32_t>(lattice, "rows")};
    options.runs = Member<std::uint64_t>(json, "runs");
    options.summary = Member<bool>(json, "summary");
    options.probab = Member<std::string>(json, "probab");
    options.statProb = Member<std::string>(json, "statprob");
    options.death = Member<std::string>(json, "death");
    options.randomCells = Member<bool>(json, "random_cells");
    options.aging = Member<bool>(json, "aging");
    for (const Json& variation : json.at("vary")) options.vary.push_back(VariationFrom(variation));
  } catch (const Json::exception&) {
    return std::string("the experiment lacks a member or has one of the wrong type");
  } catch (const std::invalid_argument& problem) {
    // The texts thrown by VariationFrom start with an article to complete this sentence: "the
    // experiment has a variation without values".
    return std::string("the experiment has ") + problem.what();
  }
  // The sides are signed, so zero and negative values can reach this point and need the lower
  // bound as well.
  const auto inRange = [](std::int32_t side) { return side >= 1 && side <= GrowthModel::kMaxSide; };
  if (!inRange(options.lattice.cols) || !inRange(options.lattice.rows)) {
    return std::string("the experiment's lattice is out of range");
  }
  // The dereference holds because runs was assigned above.
  if (*options.runs == 0) return std::string("the experiment has no runs");
  if (const std::optional<std::string> tooLarge = ExperimentTooLarge(options)) {
    return "the experiment is too large: " + *tooLarge;
  }
  return identity;
}

}  // namespace vellamir::batch
