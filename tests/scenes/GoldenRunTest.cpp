// The golden run: a fresh installation played from the logo to the shop and back on the real
// scenes. Its dumps are pinned by their SHA-256, so any change to what the game does shows;
// the moments the run is meant to reach are checked in its dumps, so the pin guards a run that
// really plays the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Sha256.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

// sha256sum of `gloop sim tests/golden/golden-run.sim --dump FILE`.
constexpr const char* kGoldenRunSha256 = "ea97cdf1f33e559cf2fce059cd8e02ac1cb6fb3789422456d594311f71d16ca2";

// The dumps, each with its newline, exactly as `gloop sim --dump` writes them.
std::string PlayGoldenRun() {
  std::ifstream in(GLOOP_GOLDEN_RUN, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << GLOOP_GOLDEN_RUN;
  std::stringstream text;
  text << in.rdbuf();
  SimScript script;
  SimParseError e;
  EXPECT_TRUE(ParseSimScript(text.str(), script, e)) << e.line << ": " << e.message;
  EXPECT_TRUE(ValidateSimScript(script, RegisterGameScenes, e)) << e.line << ": " << e.message;
  std::ostringstream dumps, remarks;
  RunSimScript(script, RegisterGameScenes, dumps, remarks);
  EXPECT_EQ(remarks.str(), "");
  return dumps.str();
}

const std::string& GoldenDumps() {
  static const std::string dumps = PlayGoldenRun();
  return dumps;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GoldenRun, HashOfItsDumpsIsPinned) {
  const std::string hash = Sha256Hex(GoldenDumps());
  EXPECT_EQ(hash, kGoldenRunSha256)
      << "The golden run plays differently now.\n"
         "If nobody meant the game to change, this is a fault: find the change that did it\n"
         "(compare `gloop sim tests/golden/golden-run.sim --dump` before and after).\n"
         "If the change was meant, put the new hash in kGoldenRunSha256 in the same commit,\n"
         "with a line in the commit message saying why the game plays differently.";
}

TEST(GoldenRun, ReachesEveryMomentItIsMeantTo) {
  struct Moment {
    const char* name;
    int frame;
    std::vector<const char*> has;
    std::vector<const char*> lacks;
  };
  const Moment moments[] = {
      {"the prompt after the logo", 180, {"\"scene\":1,\"store\":{}", "\"kind\":\"scene\",\"index\":1"}, {}},
      {"yes: the title over the game", 220, {"\"scene\":2,", "\"TitleControl\":{\"hasTap\":false"}, {}},
      {"the title drag", 240, {"\"TitleControl\":{\"hasTap\":true", "\"launch\":true"}, {}},
      {"a ring", 345, {"\"RingTrigger\":{\"isUsed\":true,\"boosts\":1", "\"clip\":\"launchSound\""}, {}},
      {"the tutorial waits for the tap", 1700, {"\"Tutorial\":{\"state\":2"}, {}},
      {"the tutorial done, a milestone", 1830,
       {"\"tut\":0", "\"clip\":\"attachSound\"", "\"clip\":\"mileStoneSound\"", "\"TotalScore\":444", "\"MM\":25"},
       {"\"Tutorial\":"}},
      {"the next milestone", 1905, {"\"clip\":\"mileStoneSound\"", "\"TotalScore\":445", "\"MM\":50"}, {}},
      {"catches", 2360, {"\"TotalScore\":451", "\"clip\":\"attachSound\""}, {}},
      {"a fall", 2650, {"\"death\":true"}, {"\"clip\":\"deathShakeSound\""}},
      {"a death with an offer", 2706, {"\"path\":\"DeathMenu/WatchAdMenu\",\"active\":true"}, {}},
      {"the video's gems", 2760, {"\"call\":\"result\",\"detail\":\"finished\"", "\"Gems\":619", "\"HS\":451"}, {}},
      {"a new run", 2800, {"\"kind\":\"scene\",\"index\":2", "\"TotalScore\":0"}, {}},
      {"the shop", 3100, {"\"scene\":3,", "\"kind\":\"scene\",\"index\":3"}, {}},
      {"a purchase", 3470, {"\"1u\":1", "\"Gems\":416", "\"clip\":\"gemPopSound\"", "\"Color\":1"}, {}},
      {"back", 3485, {"\"scene\":2,", "\"clip\":\"backButtonSound\"", "\"Color\":1"}, {}},
      {"catches", 3980, {"\"TotalScore\":12", "\"clip\":\"attachSound\""}, {}},
      {"a miss", 4112, {"\"clip\":\"deathShakeSound\"", "\"death\":true"}, {}},
      {"another offer", 4346, {"\"path\":\"DeathMenu/WatchAdMenu\",\"active\":true"}, {}},
      {"declined: a new run", 4348, {"\"kind\":\"scene\",\"index\":2", "\"TotalScore\":0", "\"HS\":451"}, {}},
  };
  const std::vector<std::string> dumps = Lines(GoldenDumps());
  ASSERT_EQ(dumps.size(), std::size(moments)) << "a dump for every moment";
  for (size_t i = 0; i < dumps.size(); ++i) {
    const Moment& m = moments[i];
    SCOPED_TRACE(m.name);
    const std::string& d = dumps[i];
    EXPECT_EQ(d.rfind("{\"frame\":" + std::to_string(m.frame) + ",", 0), 0u) << d.substr(0, 40);
    for (const char* s : m.has) EXPECT_NE(d.find(s), std::string::npos) << "no " << s;
    for (const char* s : m.lacks) EXPECT_EQ(d.find(s), std::string::npos) << "still " << s;
  }
  // A dozen jumps over three runs: ten catches (the tutorial's among them), a fall and a miss.
  EXPECT_EQ(Count(GoldenDumps(), "\"clip\":\"attachSound\""), 10u);
  EXPECT_EQ(Count(GoldenDumps(), "\"clip\":\"deathShakeSound\""), 1u);
}

TEST(GoldenRun, Sha256MatchesTheStandardsVectors) {
  // Lengths around the padding's edges: empty, one block, two blocks, and a block's worth.
  const struct {
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.text), c.hex) << c.text.substr(0, 20);
}

}  // namespace
}  // namespace gloop
