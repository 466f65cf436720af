/*
 * Turns the stored counts into CSV text, numbering rows from 1; an empty history gives the header
 * alone.
 */
#include "session/count_history.h"

#include "export/counts_csv.h"

namespace vellamir::session {

std::string CountsCsv(const CountHistory& history) {
  std::string csv = exporting::kCountsHeader;
  const auto& all = history.All();
  for (std::size_t i = 0; i < all.size(); ++i) csv += exporting::CountsRow(static_cast<std::int64_t>(i) + 1, all[i]);
  return csv;
}

}  // namespace vellamir::session
