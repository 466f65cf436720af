/*
 * Writes the experiment form's texts as a link's query and reads them back. Both directions spell
 * the same parameter names, so a name changed in one must change in the other. The values pass
 * through as plain text and are not judged here.
 */
#include "session/experiment_link.h"

namespace vellamir::session {

namespace {

constexpr char kPerRunParameter[] = "per-run";
constexpr char kJobsParameter[] = "jobs";

}  // namespace

std::string ExperimentLinkQuery(const ExperimentTexts& texts) {
  std::string query = std::string(kExperimentParameter) + "=1&seed=" + PercentEncode(texts.firstSeed) +
                      "&runs=" + PercentEncode(texts.runs) + "&steps=" + PercentEncode(texts.steps);
  const auto fields = SettingFields();
  for (std::size_t i = 0; i < fields.size() && i < texts.lists.size(); ++i) {
    if (!texts.lists[i].empty()) query += std::string("&") + fields[i].name + '=' + PercentEncode(texts.lists[i]);
  }
  if (texts.perRunRows) query += std::string("&") + kPerRunParameter + "=on";
  if (!texts.jobs.empty()) query += std::string("&") + kJobsParameter + '=' + PercentEncode(texts.jobs);
  return query;
}

std::optional<ExperimentTexts> ReadExperimentLink(const QueryParameters& parameters) {
  // A parameter missing from the link keeps its default: without "runs" it stays "10".
  ExperimentTexts texts;
  bool experiment = false;
  const auto fields = SettingFields();
  // When a name is repeated, the last value wins.
  for (const auto& [name, value] : parameters) {
    if (name == kExperimentParameter) experiment = true;
    if (name == "seed") texts.firstSeed = value;
    if (name == "runs") texts.runs = value;
    if (name == "steps") texts.steps = value;
    if (name == kPerRunParameter) texts.perRunRows = value == "on";
    if (name == kJobsParameter) texts.jobs = value;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // The lists start with one entry per field, so the index fits.
      if (name == fields[i].name) texts.lists[i] = value;
    }
  }
  // Decided after the loop, as the marker may stand anywhere in the query, with any value.
  if (!experiment) return std::nullopt;
  return texts;
}

}  // namespace vellamir::session
