#include "session/run_link.h"

#include <algorithm>

#include "session/start_values.h"

namespace vellamir::session {

namespace {

// Reads one parameter into the link, or says why it cannot.
std::string ReadParameter(const std::string& name, const std::string& value, RunLink& link) {
  if (name == "seed") {
    ValueReading<std::uint64_t> seed = ReadSeedValue(name, value);
    link.seed = seed.value;
    return seed.problem;
  }
  if (name == "speed") {
    ValueReading<Speed> speed = ReadSpeedValue(name, value);
    link.speed = speed.value;
    return speed.problem;
  }
  const SettingField* field = FindSettingField(name);
  if (field == nullptr) return "unknown parameter '" + name + "'";
  if (std::string refusal = field->Refusal(value); !refusal.empty()) return refusal;
  field->Set(link.settings, value);
  return {};
}

}  // namespace

RunLinkReading ReadRunLink(const QueryParameters& parameters) {
  RunLinkReading reading;
  std::vector<std::string> seen;
  for (const auto& [name, value] : parameters) {
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      reading.problem = name + " is given twice";
      return reading;
    }
    seen.push_back(name);
    reading.problem = ReadParameter(name, value, reading.link);
    if (!reading.problem.empty()) return reading;
  }
  return reading;
}

std::string PercentEncode(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::string RunLinkQuery(std::uint64_t seed, const Speed& speed, const ModelSettings& settings) {
  std::string query = "seed=" + std::to_string(seed) + "&speed=" + PercentEncode(speed.name);
  for (const SettingField& field : SettingFields()) {
    query += '&';
    query += field.name;
    query += '=';
    query += PercentEncode(field.ValueIn(settings));
  }
  return query;
}

}  // namespace vellamir::session
