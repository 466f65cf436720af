// The CSV of experiments, written and read in one place: per-run rows
// ("setting columns,run,seed,step,total,state2,state1"), summary rows
// ("setting columns,step,runs,mean_total,sd_total,...") and a shard's
// partial sums ("setting columns,step,runs,sum_total,sumsq_total,..."),
// which merge reads back.
//
// Field texts are written as they are, unquoted: every field text is checked
// against the integer field grammar before anything runs, and that grammar
// allows no comma, quote or line break.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/measures/measure_table.h"
#include "experiment/count_sums.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

// The header lines of the three kinds of output, with their newline.
std::string RunsHeader(const MeasureSet& measures = {});
// The summary's columns of a measure are mean_NAME,sd_NAME, its partial
// sums' sum_NAME,sumsq_NAME, after the counts'.
std::string SummaryHeader(const MeasureSet& measures = {});
std::string PartialSumsHeader(const MeasureSet& measures = {});

// What stands before the step's counts in a per-run row:
// "probab,statprob,death,random_cells,aging,run,seed,".
std::string RunPrefix(const Setting& setting, const PlannedRun& run);
// The setting's columns and the step, which begin a summary or partial-sums
// row: "probab,statprob,death,random_cells,aging,step".
std::string SettingAndStep(const Setting& setting, std::uint64_t step);

// Whether `text` is the counts and measures of a per-run row as this
// program writes them ("total,state2,state1" in plain decimals, then a
// column a measure: a plain decimal, or for a quotient the shortest text
// of a double) and possible on a lattice of `sites` sites: the total is
// state 2 and state 1 together, at most `sites`, and no measure is
// negative or beyond what any measure reaches there.
bool AreRunValues(std::string_view text, std::uint64_t sites, const MeasureSet& measures = {});

// A summary row and a partial-sums row, with their newline.
std::string SummaryRow(const std::string& settingAndStep, const CountSums& sums);
std::string PartialSumsRow(const std::string& settingAndStep, const CountSums& sums);
// The sums of a partial-sums row that begins with `settingAndStep`; nothing
// when it does not, or when the rest is not partial sums.
enum class RowProblem { kOtherKey, kNotPartialSums };
std::variant<CountSums, RowProblem> ReadPartialSumsRow(std::string_view line, const std::string& settingAndStep,
                                                       const MeasureSet& measures = {});

}  // namespace vellamir::experiment
