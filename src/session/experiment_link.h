// A link to an experiment: the query that opens the page's experiment view
// with the plan's texts filled in, and runs it. The texts are read as the
// view reads them, so a link's bad list is the batch runner's message.
#pragma once

#include <optional>
#include <string>

#include "session/experiment_form.h"
#include "session/run_link.h"

namespace vellamir::session {

// The parameter that marks a link to an experiment rather than to a run.
inline constexpr char kExperimentParameter[] = "experiment";

// "experiment=1&seed=1&runs=50&steps=300&probab=20%2C40&aging=off%2Con",
// each list given only when it is not the form's value.
std::string ExperimentLinkQuery(const ExperimentTexts& texts);

// The texts of a link's query; none when it is not a link to an
// experiment. Unknown parameters are ignored, as in a link to a run.
std::optional<ExperimentTexts> ReadExperimentLink(const QueryParameters& parameters);

}  // namespace vellamir::session
