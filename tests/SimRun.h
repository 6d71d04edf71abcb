#pragma once
// Plays a `gloop sim` script given as text on the headless backend, the way `gloop sim` does,
// and hands back its dumps, one JSON object a line; with the small readers the tests look into a
// dump with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/SimRunner.h"
#include "sim/SimScript.h"

namespace gloop {

/// The dumps the script writes; a malformed script fails the calling test.
inline std::vector<std::string> PlaySimScript(const std::string& text, const SceneRegistration& registerScenes) {
  SimScript s;
  SimParseError e;
  EXPECT_TRUE(ParseSimScript(text, s, e)) << e.line << ": " << e.message;
  EXPECT_TRUE(ValidateSimScript(s, registerScenes, e)) << e.line << ": " << e.message;
  std::ostringstream dumps, remarks;
  RunSimScript(s, registerScenes, dumps, remarks);
  EXPECT_EQ(remarks.str(), "");
  std::vector<std::string> lines;
  std::istringstream in(dumps.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Script lines for the game scene: a throw from the start row and a tap that misses in its
/// flight, so the slime falls and the run ends with a score of 0 (seed 1 makes no offer).
inline constexpr const char* kMissInTheFirstFlight =
    "at 31 down world 0 -4\nat 32 move world 0.05 -4.5\nat 33 move world 0.1 -5\n"
    "at 34 move world 0.15 -5.5\nat 35 move world 0.2 -6\nat 36 move world 0.25 -6.5\nat 37 up\n"
    "at 70 down world 0 -2\nat 71 up\n";

/// Whether `part` stands anywhere in `dump`.
inline bool Has(const std::string& dump, const std::string& part) { return dump.find(part) != std::string::npos; }

/// How many times `part` stands in `dump`, overlapping ones counted.
inline int Count(const std::string& dump, const std::string& part) {
  int n = 0;
  for (size_t at = dump.find(part); at != std::string::npos; at = dump.find(part, at + 1)) ++n;
  return n;
}

/// The whole number after the first `key` in `dump`, e.g. Number(d, "\"adReward\":"); -1, and a
/// failed expectation, where `key` is absent.
inline int Number(const std::string& dump, const std::string& key) {
  size_t at = dump.find(key);
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? -1 : std::stoi(dump.substr(at + key.size()));
}

}  // namespace gloop
