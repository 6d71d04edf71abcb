/*
 * Forks a child for each life and learns what happened in it from two things that outlast the
 * kill: the life's log and the player's folder. RunChaos prepares a folder per player, waits in
 * Live for the kill, feeds the log to that player's ChaosCheck through Replay, and hands over the
 * disk's values as the next launch. Each player has a check of its own, and Add merges the
 * tallies. RunChaosCommand turns the options into a run and the result into an exit code.
 */
#include "app/bot/ChaosDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/bot/BotRun.h"
#include "app/bot/ChaosPolicy.h"
#include "platform/FloatText.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/StoreFormat.h"

namespace gloop::bot {

namespace fs = std::filesystem;

namespace {

// The child seeds its own choices with the plain seed, so the salt starts the draw of the kill
// frame from a different number.
constexpr uint32_t kKillSalt = 0x68e31da4u;
// The earliest kill: the logo has not gone yet.
constexpr int64_t kShortestLife = 60;
// A returning player's store: the tutorial done, and gems enough for several colours.
const StoreValues kReturningPlayer{{"Gems", 20000}, {"tut", 0}};

// An empty line gives no parts, and an empty last field is dropped: "over" followed by a bare tab
// gives one part, which Replay's size checks then turn away.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
  return parts;
}

int32_t ToInt(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// What the game will load from the folder at its next launch.
StoreValues OnDisk(const std::string& dir) { return FileStore(dir, nullptr).All(); }

// Feeds one life's log to the check, line by line.
void Replay(const std::string& logPath, int64_t life, ChaosCheck& check) {
  std::ifstream in(logPath, std::ios::binary);
  std::deque<std::string> recent;  // the player's last few actions, to tell what led to a breach
  // Built anew for each event, so it names the actions logged before that event and not those that
  // came later in the life.
  const auto context = [&] {
    std::string c = "life " + std::to_string(life);
    for (const std::string& a : recent) c += "; " + a;
    return c;
  };
  for (std::string line; std::getline(in, line);) {
    if (in.eof()) break;  // a line cut by the kill
    const std::vector<std::string> f = Split(line, '\t');
    if (f.empty()) continue;
    // A first field that matches no branch is passed over, as with the store's own messages, which
    // the child logs under "l".
    if (f[0] == "c") {
      StoreValues values;
      for (size_t i = 1; i < f.size(); ++i) {
        const size_t eq = f[i].find('=');
        if (eq != std::string::npos) values[f[i].substr(0, eq)] = ToInt(f[i].substr(eq + 1));
      }
      check.Commit(values, context());
    } else if (f[0] == "a" && f.size() == 2) {
      recent.push_back(f[1]);
      if (recent.size() > 3) recent.pop_front();
    } else if (f[0] == "over" && f.size() == 2) {
      check.RunOver(ToInt(f[1]), context());
    } else if (f[0] == "video" && f.size() == 3) {
      check.VideoPaid(ToInt(f[1]), ToInt(f[2]), context());
    } else if (f[0] == "stuck" && f.size() == 2) {
      check.Stuck(std::strtod(f[1].c_str(), nullptr), context());
    }
  }
}

// Runs one life in a child process and waits for its kill.
void Live(const ChaosLifeSetup& setup) {
  // A fork copies unwritten stdio buffers, so they are emptied first; otherwise both processes
  // could write the same text.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start a child process");
  if (pid == 0) {
    LiveAndDie(setup);
  }
  int status = 0;
  // A signal may interrupt the wait, which is then taken up again. After any other failure status
  // is still 0, which the test below rejects.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A crash or an ordinary exit stops the whole run with an error instead of being counted as a
  // kill.
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    throw std::runtime_error("a life ended otherwise than killed (status " + std::to_string(status) + ")");
  }
}

void Add(ChaosTally& into, const ChaosTally& t) {
  into.kills += t.kills;
  into.relaunches += t.relaunches;
  into.commits += t.commits;
  into.purchases += t.purchases;
  into.rewards += t.rewards;
  into.videos += t.videos;
  into.runs += t.runs;
  // Violations are summed in full, but the examples share one limit over all players, so the
  // earliest players fill it first.
  for (int r = 0; r < kChaosRules; ++r) {
    into.violations[r] += t.violations[r];
    for (const std::string& e : t.examples[r])
      if (into.examples[r].size() < ChaosCheck::kExamples) into.examples[r].push_back(e);
  }
}

}  // namespace

FolderInUse::FolderInUse(const std::string& dir)
    : std::runtime_error(dir + " is in use by another gloop; close it first") {}

ChaosTally RunChaos(const ChaosOptions& options) {
  std::string root = options.dataDir;
  const bool temporary = root.empty();
  if (temporary) {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/gloop-chaos-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary folder");
    root = tmpl;
  }
  ChaosTally total;
  // At least 1, since this is both the step of the loop and a divisor.
  const int lives = std::max(1, options.livesPerPlayer);
  // With 60 kills and 25 lives each, first is 0, 25 and 50: players 0 and 1 live 25 times and
  // player 2 lives 10 times.
  for (int64_t first = 0; first < options.kills; first += lives) {
    const int64_t player = first / lives;
    const fs::path dir = fs::path(root) / ("player-" + std::to_string(player));
    // A folder another gloop has open is not this run's to clear away.
    if (fs::exists(dir) && FileStore(dir.string(), nullptr).heldElsewhere()) throw FolderInUse(dir.string());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Players take turns: a new one, then a returning one with gems to spend.
    const StoreValues start = player % 2 == 0 ? StoreValues{} : kReturningPlayer;
    // The file is complete before the first launch, as the temporary stream closes at the end of
    // the statement. The check gets the same values, so the first save is compared with what the
    // game was given.
    if (!start.empty()) {
      std::ofstream(dir / "store.txt", std::ios::binary) << EncodeStore(start);
    }
    ChaosCheck check(start);
    for (int64_t life = first; life < std::min<int64_t>(first + lives, options.kills); ++life) {
      // The first life follows no kill, so it is skipped here. With the call after the loop, each
      // kill is followed by exactly one Relaunch.
      if (life > first) check.Relaunch(OnDisk(dir.string()));
      const std::string logPath = (dir / ("life-" + std::to_string(life) + ".log")).string();
      // The child inherits this descriptor through the fork, and O_CLOEXEC does not close it
      // because no exec follows. O_APPEND puts each line at the end of the file.
      const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("cannot write " + logPath);
      const uint32_t seed = RunSeed(options.seed, static_cast<int32_t>(life));
      Random when(seed ^ kKillSalt);
      // longestLife must be no less than kShortestLife and must fit 32 bits. The command line
      // keeps to this; other callers of RunChaos have to do so themselves.
      const int64_t killFrame = when.RangeInclusive(kShortestLife, static_cast<int32_t>(options.longestLife));
      Live({dir.string(), fd, seed, killFrame});
      ::close(fd);
      check.Killed();
      // The child is dead by now, so the log no longer grows. Its saves must reach the check
      // before the next Relaunch compares them with the disk.
      Replay(logPath, life, check);
      if (temporary) fs::remove(logPath);  // a folder of the caller keeps every life's log
    }
    // The last life's kill is checked against what the next launch would find.
    check.Relaunch(OnDisk(dir.string()));
    Add(total, check.tally());
  }
  if (temporary) fs::remove_all(root);
  return total;
}

std::string ChaosReport(const ChaosTally& t) {
  std::ostringstream out;
  out << "chaos         " << t.kills << " kills, " << t.relaunches << " relaunches, " << t.commits
      << " commits checked\n"
      << "  held        " << t.purchases << " purchases, " << t.rewards << " rewards marked paid, " << t.videos
      << " finished videos, " << t.runs << " runs ended or left\n";
  for (int r = 0; r < kChaosRules; ++r) {
    // Holds just a rule's name and its count, which are short; the examples can be of any length
    // and go straight to the stream.
    char line[120];
    std::snprintf(line, sizeof line, "  %-40s %lld violation%s\n", ChaosRuleName(static_cast<ChaosRule>(r)),
                  static_cast<long long>(t.violations[r]), t.violations[r] == 1 ? "" : "s");
    out << line;
    for (const std::string& e : t.examples[r]) out << "      " << e << "\n";
  }
  return out.str();
}

namespace {

const char* kChaosHelp = R"(usage: gloop bot --policy chaos [--kills N] [--seed S] [--data-dir DIR]
                 [--lives L] [--longest-life FRAMES]

Plays the game in child processes on a real file store, as a restless player: it
leaves and comes back, opens the shop and goes back while gems fly, pauses and
resumes, answers the video offer either way, buys what it can afford, stalls,
and is killed with SIGKILL at a random frame, then launched again on the same
folder. After every save and every relaunch it checks that the gems never fall
but by a price, that a reward's gems are saved with its mark, that the best score
of every run ended or left is kept, and that no run is stuck.

  --kills N            how many lives, each ended by a kill (default 100)
  --seed S             the seed of every choice (default 1)
  --data-dir DIR       where the players' folders go (default: a temporary one)
  --lives L            lives of one player before a fresh one starts (default 25)
  --longest-life F     the latest frame of a kill (default 6000)

Exit codes: 0 no violation, 1 a violation or a failure, 2 bad options or a
player's folder that another gloop has open.
)";

}  // namespace

int RunChaosCommand(int argc, char** argv) {
  ChaosOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kChaosHelp, stdout);
      return 0;
    }
    // Every option but help takes a value, so from here on arguments are read in pairs.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "gloop bot: %s needs a value\n", a.c_str());
      std::fputs(kChaosHelp, stderr);
      return 2;
    }
    const char* value = argv[++i];
    int64_t n = 0;
    // The empty branch accepts the word that selects this player; any other policy name falls
    // through to the error.
    if (a == "--policy" && std::string(value) == "chaos") {
    } else if (a == "--kills" && ReadWholeNumber(value, 1, 100000000, n)) {
      options.kills = n;
    } else if (a == "--seed" && ReadWholeNumber(value, 0, 4294967295LL, n)) {
      // The accepted range is that of 32 unsigned bits, so the cast loses nothing.
      options.seed = static_cast<uint32_t>(n);
    } else if (a == "--lives" && ReadWholeNumber(value, 1, 100000, n)) {
      options.livesPerPlayer = static_cast<int>(n);
    } else if (a == "--longest-life" && ReadWholeNumber(value, kShortestLife, 10000000, n)) {
      options.longestLife = n;
    } else if (a == "--data-dir" && *value) {
      // An empty value is refused, because an empty dataDir stands for a temporary folder.
      options.dataDir = value;
    } else {
      std::fprintf(stderr, "gloop bot: bad option or value: %s %s\n", a.c_str(), value);
      std::fputs(kChaosHelp, stderr);
      return 2;
    }
  }
  try {
    const ChaosTally tally = RunChaos(options);
    std::fputs(ChaosReport(tally).c_str(), stdout);
    return tally.total() == 0 ? 0 : 1;
  } catch (const FolderInUse& e) {
    // FolderInUse is itself a runtime_error, so its handler has to stand before the general one,
    // or the exit code would be 1 instead of 2.
    std::fprintf(stderr, "gloop bot: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloop bot: %s\n", e.what());
    return 1;
  }
}

}  // namespace gloop::bot
