/*
 * Turns an experiment's options and seed into a JSON object and reads such an object back. Both
 * directions walk the same table of setting fields, so a field's key and kind are the same written
 * and read. Reading fills the options member by member, with helpers that throw on a bad one, and
 * turns those exceptions into a text for the caller. The bounds of the lattice, the runs and the
 * whole experiment are checked only after that, on the filled options.
 */
#include "experiment/experiment_json.h"

#include <type_traits>

#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

namespace {

using Json = nlohmann::ordered_json;

// Throws Json::type_error or out_of_range (caught by the caller) for a
// member of the wrong type or a missing one; integers are read exactly.
template <typename T>
T Member(const Json& json, const std::string& name) {
  // The library's own get would quietly convert 2.5 to 2 for an integer type, so integers take the
  // exact path. bool counts as integral in C++ and has to be excluded by name.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    return ExactInteger<T>(json, name);
  } else {
    return json.at(name).get<T>();
  }
}

// The exception texts here are fragments that ExperimentFromJson completes, as in "the experiment
// has a variation without values".
Variation VariationFrom(const Json& json) {
  const SettingField* field = FindSettingField(Member<std::string>(json, "name"));
  if (field == nullptr) throw std::invalid_argument("an unknown variation");
  Variation variation{field, Member<std::vector<std::string>>(json, "values")};
  if (variation.values.empty()) throw std::invalid_argument("a variation without values");
  for (const std::string& value : variation.values) {
    if (!field->Accepts(value)) throw std::invalid_argument("a box varied over other than on/off");
  }
  return variation;
}

}  // namespace

Json SettingJson(const ModelSettings& settings) {
  Json json = Json::object();
  for (const SettingField& field : SettingFields()) {
    if (field.IsBox()) {
      json[field.JsonKey()] = settings.*field.box;
    } else {
      json[field.JsonKey()] = settings.*field.text;
    }
  }
  return json;
}

// The order of the array carries meaning: the plan makes the first variation the slowest, so
// another order would number the settings differently.
Json VaryJson(const std::vector<Variation>& vary) {
  Json json = Json::array();
  for (const Variation& variation : vary)
    json.push_back({{"name", variation.field->name}, {"values", variation.values}});
  return json;
}

// The seed written is the parameter, not `options.seed`, which may be empty.
Json ExperimentJson(const BatchOptions& options, std::uint64_t seed) {
  Json json = {{"seed", seed},
               {"steps", options.steps},
               {"lattice", {{"cols", options.lattice.cols}, {"rows", options.lattice.rows}}},
               {"runs", options.Runs()},
               {"summary", options.summary}};
  // The setting's fields land beside "seed" and "steps" at the top level, so a field whose key
  // equals one of those would overwrite it.
  json.update(SettingJson(options.settings));
  json["vary"] = VaryJson(options.vary);
  // Only when asked for, so that an experiment without measures is
  // described as it always was.
  if (!options.measures.Empty()) {
    json["measures"] = Json::array();
    // Measures are written by name rather than by index, so the text does not depend on their
    // place in the table.
    for (const std::size_t i : options.measures.Indices()) json["measures"].push_back(Measures()[i].name);
  }
  return json;
}

std::variant<ExperimentIdentity, std::string> ExperimentFromJson(const Json& json) {
  ExperimentIdentity identity;
  BatchOptions& options = identity.options;
  try {
    if (!json.is_object()) return std::string("the experiment is not an object");
    identity.seed = Member<std::uint64_t>(json, "seed");
    options.seed = identity.seed;
    options.steps = Member<std::uint64_t>(json, "steps");
    // A missing "lattice", or one that is not an object, throws a Json exception here or at its
    // first member, and both end in the same message below.
    const Json& lattice = json.at("lattice");
    options.lattice = {Member<std::int32_t>(lattice, "cols"), Member<std::int32_t>(lattice, "rows")};
    options.runs = Member<std::uint64_t>(json, "runs");
    options.summary = Member<bool>(json, "summary");
    for (const SettingField& field : SettingFields()) {
      if (field.IsBox()) {
        options.settings.*field.box = Member<bool>(json, field.JsonKey());
      } else {
        options.settings.*field.text = Member<std::string>(json, field.JsonKey());
      }
    }
    for (const Json& variation : json.at("vary")) options.vary.push_back(VariationFrom(variation));
    if (json.contains("measures")) {
      for (const std::string& name : Member<std::vector<std::string>>(json, "measures")) {
        // A list holds single names only: "all" and a text with a comma are refused before
        // AddMeasures sees them. A result of AddMeasures that tests true means that the name was
        // not accepted.
        if (name == "all" || name.find(',') != std::string::npos || AddMeasures(name, options.measures)) {
          return std::string("the experiment names a measure this program does not know");
        }
      }
    }
  } catch (const Json::exception&) {
    return std::string("the experiment lacks a member or has one of the wrong type");
  } catch (const std::invalid_argument& problem) {
    // Reached from ExactInteger as well as from VariationFrom, so a "steps" of -1 is reported as a
    // member that is not an integer in its range.
    return std::string("the experiment has ") + problem.what();
  }
  // A negative side becomes a huge one, out of range as well.
  if (!AcceptsSide(static_cast<std::uint64_t>(options.lattice.cols)) ||
      !AcceptsSide(static_cast<std::uint64_t>(options.lattice.rows))) {
    return std::string("the experiment's lattice is out of range");
  }
  // `runs` was set above, so it can be dereferenced. Zero must not pass, because
  // ExperimentPlan::RunAt divides by the runs per setting.
  if (*options.runs == 0) return std::string("the experiment has no runs");
  // Needs the variations and runs already read, since it multiplies them; an accepted experiment
  // has a count of runs that fits 64 bits.
  if (const std::optional<std::string> tooLarge = ExperimentTooLarge(options)) {
    return "the experiment is too large: " + *tooLarge;
  }
  return identity;
}

}  // namespace vellamir::experiment
