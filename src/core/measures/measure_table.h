// The measures of form a run can report besides its counts, one row each:
// its name (the option's word and the CSV column), what it means, which
// part of the form it needs, and its value from the form's counts. A new
// measure is a row here and, when it needs a count no row has yet, that
// count in FormCounts and in the pass that makes it (lattice_form.cpp).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/measures/form_counts.h"

namespace vellamir {

// A measure's value: an integer, or the quotient of two integers (both
// below 2^53), taken as the correctly rounded double of the exact quotient,
// 0 when the divisor is 0.
struct MeasureValue {
  bool ratio = false;
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 1;

  static MeasureValue Integer(std::uint64_t value) { return {false, value, 1}; }
  static MeasureValue Ratio(std::uint64_t numerator, std::uint64_t denominator) {
    return {true, numerator, denominator};
  }
  // The integer, or the quotient rounded once to a double (exact when it
  // is an integer below 2^53).
  double AsDouble() const;
  friend bool operator==(const MeasureValue&, const MeasureValue&) = default;
};

struct Measure {
  const char* name;
  const char* meaning;
  unsigned parts;  // FormPart bits
  MeasureValue (*value)(const FormCounts& counts);
};

// Every measure, in the order their columns take.
std::span<const Measure> Measures();
inline constexpr std::size_t kMaxMeasures = 16;

// A choice of measures, by their index in the table; iterated in table order.
class MeasureSet {
 public:
  void Add(std::size_t index) { chosen_.set(index); }
  bool Contains(std::size_t index) const { return chosen_.test(index); }
  bool Empty() const { return chosen_.none(); }
  std::size_t Size() const { return chosen_.count(); }
  // The indices chosen, in table order.
  std::vector<std::size_t> Indices() const;
  // The place of the chosen row `index` among the chosen ones (the column
  // its values take, counted from 0).
  std::size_t PositionOf(std::size_t index) const;
  // The FormPart bits the chosen measures need.
  unsigned Parts() const;
  // "frontier,like_share": the names, in table order.
  std::string Names() const;
  friend bool operator==(const MeasureSet&, const MeasureSet&) = default;

 private:
  std::bitset<kMaxMeasures> chosen_;
};

// Reads "frontier,like_share" or "all" into `set` (adding to what it
// holds); the first name that is no measure when there is one.
std::optional<std::string> AddMeasures(std::string_view list, MeasureSet& set);

// The row of the measure of this name; none when there is none.
std::optional<std::size_t> FindMeasure(std::string_view name);

// Whether the measure of row `index` is a quotient (summed as its double)
// rather than an integer.
bool IsQuotient(std::size_t index);

// The values of the chosen measures, in table order.
std::vector<MeasureValue> MeasureValues(const MeasureSet& set, const FormCounts& counts);

}  // namespace vellamir
