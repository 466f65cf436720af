// The batch runner is built on the experiment library: its options, plan,
// sums, CSV rows, JSON and ordered runner are the batch runner's own names too.
#pragma once

#include "experiment/batch_options.h"
#include "experiment/count_sums.h"
#include "experiment/csv_number.h"
#include "experiment/experiment_csv.h"
#include "experiment/experiment_json.h"
#include "experiment/experiment_plan.h"
#include "experiment/ordered_runner.h"
#include "experiment/run_counts.h"

namespace vellamir::batch {

using experiment::AreRunCounts;
using experiment::BatchOptions;
using experiment::BatchUsage;
using experiment::CountSums;
using experiment::ExactInteger;
using experiment::ExperimentFromJson;
using experiment::ExperimentIdentity;
using experiment::ExperimentJson;
using experiment::ExperimentPlan;
using experiment::ExperimentTooLarge;
using experiment::FieldTextsToCheck;
using experiment::HelpRequested;
using experiment::kMaxExperimentSteps;
using experiment::kMaxRunsPerSetting;
using experiment::kResultsAheadPerWorker;
using experiment::ParseBatchOptions;
using experiment::ParseResult;
using experiment::PartialSumsHeader;
using experiment::PartialSumsRow;
using experiment::PlannedRun;
using experiment::ReadPartialSumsRow;
using experiment::RoundTrip;
using experiment::RowProblem;
using experiment::RunCounts;
using experiment::RunInOrder;
using experiment::RunPrefix;
using experiment::RunsHeader;
using experiment::RunsOfSettingInShard;
using experiment::Setting;
using experiment::SettingAndStep;
using experiment::SettingJson;
using experiment::Shard;
using experiment::ShardOf;
using experiment::SummaryHeader;
using experiment::SummaryRow;
using experiment::UsageError;
using experiment::Variation;
using experiment::VaryJson;
using experiment::VersionRequested;

}  // namespace vellamir::batch
