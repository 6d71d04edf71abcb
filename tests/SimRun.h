#pragma once
// Plays a `gloop sim` script given as text on the headless backend, the way `gloop sim` does,
// and hands back its dumps, one JSON object a line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/SimRunner.h"
#include "platform/headless/SimScript.h"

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

}  // namespace gloop
