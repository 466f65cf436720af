/*
 * Turns an address's decoded parameters into a run's start values, and writes such a query back.
 * Reading goes through the pairs in order, sets unknown names aside and stops at the first known
 * one that is repeated or refused, so a reading with a problem may hold a link that is only partly
 * filled. Writing puts out the seed, the speed and each row of the same settings table that
 * reading looks names up in.
 */
#include "session/run_link.h"

#include <algorithm>

#include "session/start_values.h"

namespace vellamir::session {

namespace {

bool IsKnown(const std::string& name) { return name == "seed" || name == "speed" || FindSettingField(name) != nullptr; }

// C0 controls, DEL, and C1 controls as UTF-8 encodes them (C2 80 to C2 9F):
// no shell can pass a NUL, and no dialog shows the others.
bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for controls below 0x20,
    // refusing every accented letter.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// Reads one known parameter into the link, or says why it cannot.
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
  // Not tested for null: ReadRunLink lets a name through only after IsKnown has found it.
  const SettingField* field = FindSettingField(name);
  if (HasControlCharacter(value)) return name + " holds a control character, which no field can take";
  if (std::string refusal = field->Refusal(value); !refusal.empty()) return refusal;
  field->Set(link.settings, value);
  return {};
}

}  // namespace

RunLinkReading ReadRunLink(const QueryParameters& parameters) {
  RunLinkReading reading;
  std::vector<std::string> seen;
  for (const auto& [name, value] : parameters) {
    if (!IsKnown(name)) {
      // Unknown names may repeat without harm; only a known one given twice is a problem.
      if (std::find(reading.ignored.begin(), reading.ignored.end(), name) == reading.ignored.end()) {
        reading.ignored.push_back(name);
      }
      continue;
    }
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

std::string IgnoredParametersNote(const std::vector<std::string>& ignored) {
  if (ignored.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    // The last name is joined with "and", the earlier ones with commas: "a, b and c".
    if (i > 0) names += i + 1 == ignored.size() ? " and " : ", ";
    names += ignored[i];
  }
  const bool one = ignored.size() == 1;
  return std::string(one ? "This link's parameter " : "This link's parameters ") + names +
         (one ? " is not this page's and was ignored." : " are not this page's and were ignored.");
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
      // Works on bytes, not characters: a space becomes %20, and an é in UTF-8 (C3 A9) becomes
      // %C3%A9.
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
    // A typed "&" or "=" has to be encoded here, or it would split the query when the link is
    // read.
    query += PercentEncode(field.ValueIn(settings));
  }
  return query;
}

}  // namespace vellamir::session
