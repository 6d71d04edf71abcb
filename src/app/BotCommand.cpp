/*
 * Plays the game headlessly for a set number of runs and reports how they went, as a table on
 * standard output and, if asked, as CSV. The command line is first turned into a BotRequest, then
 * the outputs are checked, the runs are played in one call, and their results feed both the table
 * and the CSV. Reading and checking steps answer kGoOn or an exit code, and the command stops at
 * the first one that is not kGoOn. The chaos policy branches off before any of this and reads its
 * own options.
 */
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "app/Files.h"
#include "app/bot/BotJobs.h"
#include "app/bot/BotReport.h"
#include "app/bot/ChaosDriver.h"
#include "app/bot/HumanPolicy.h"
#include "platform/FloatText.h"

namespace gloop {

namespace {

const char* kBotHelp = R"(usage: gloop bot --runs N [--seed S] [--policy careful|random|human] [--jobs J]
                 [--skill novice|practiced|skilled] [--human KEY=VALUE,...]
                 [--minutes M] [--csv FILE] [--dump-dir DIR]
       gloop bot --policy chaos [--kills N] ...   (gloop bot --policy chaos --help)

Plays the game headlessly, run after run, on the real scenes: each run is a fresh
launch from the logo, says yes to the prompt, drags the title away (the first run
is a new player's and follows the tutorial), plays until the slime dies, answers
the death menu's offer (about half of them taken, by the bot's own coin) and ends
when the death menu has loaded the game again. Then it prints a table: scores,
gems, jumps, run length, deaths by cause (a tap mistimed or over an opening, a
pull too weak to reach the next row, a slime shrunk too small, a fall), how many
runs live 1, 3 and 10 minutes, deaths per jump by minute and by score band, the
first milestone, the slime's size at 10, 60 and 300 s, the gems a minute earns,
milestones and the simulation speed.

  --runs N        how many runs (1 or more)
  --seed S        the bot's seed (0..4294967295, default 1); run i plays with a
                  seed made from S and i alone, so the table is the same for any J
  --policy P      careful (default): aims with what a player sees, the slime, the
                  rows on screen and their openings, the pellets; random: drags
                  and taps at random moments; human: sees what careful sees and
                  wants what it wants, with a person's hands (--skill, --human)
  --skill K       how the human player errs (default practiced):
                    novice     taps spread 90 ms, a quarter of them late,
                               pulls off by 15 %
                    practiced  taps spread 40 ms, pulls off by 10 %
                    skilled    taps spread 20 ms, pulls off by 10 %
  --human LIST    KEY=VALUE pairs over the skill's: react=MIN-MAX (seconds before
                  a pull), tap (spread of a tap, s), pull (spread of a pull's
                  length, share), aim (spread of its direction, radians),
                  hesitate (odds a pull is let go early), late (odds a tap comes
                  0.1-0.3 s late), blind=T (sees nothing of the course: pulls in
                  full and taps T s after each release)
  --jobs J        runs side by side on J threads, a world each (default 1)
  --minutes M     game time a run may last before it is cut short (default 10)
  --csv FILE      one row a run, the process's peak memory after it included
                  (with J above 1 the jobs share the process: the peak of all the
                  runs played side by side so far, not of the run alone)
  --dump-dir DIR  state dumps of every run, DIR/run-I.jsonl: one every 20 s of
                  the game scene and one when the slime dies

Exit codes: 0 done, 1 a job failed or a file cannot be written, 2 bad options.
)";

int Usage() {
  std::fputs(kBotHelp, stderr);
  return 2;
}

// What the command line asks for: the runs' options, and what is made of them.
struct BotRequest {
  // Its `human` traits are settled once the whole command line has been read; until then they hold
  // whatever the latest --skill left there.
  bot::BotOptions options;
  std::string csvPath;
  // Tells a given --runs from the default in `options`, because the command refuses to start
  // without one.
  bool haveRuns = false;
  // The skill sets every trait; the pairs of --human then change some, whatever the order.
  std::string skill = "practiced", traits;
};

// Not an exit code: the command goes on.
constexpr int kGoOn = -1;

// Takes option `a`'s value; false when it does not fit the option.
bool TakeValue(const std::string& a, const char* value, BotRequest& r, bot::HumanTraits& overrides,
               std::string& fault) {
  bot::BotOptions& options = r.options;
  int64_t n = 0;
  // Each branch tests the name and the value together, so a known option with an unfit value, such
  // as `--jobs 0`, matches no branch and ends in the final else.
  if (a == "--runs" && ReadWholeNumber(value, 1, 100000000, n)) {
    options.runs = static_cast<int32_t>(n);
    r.haveRuns = true;
  } else if (a == "--seed" && ReadWholeNumber(value, 0, 4294967295LL, n)) {
    options.seed = static_cast<uint32_t>(n);
  } else if (a == "--jobs" && ReadWholeNumber(value, 1, 256, n)) {
    options.jobs = static_cast<int>(n);
  } else if (a == "--minutes" && ReadWholeNumber(value, 1, 100000, n)) {
    // Minutes become the seconds the bot counts in: `--minutes 10` gives 600.
    options.secondsLimit = 60.0f * static_cast<float>(n);
  } else if (a == "--policy" && bot::ParsePolicy(value, options.policy)) {
  } else if (a == "--skill" && bot::ParseSkill(value, options.human)) {
    // The name is kept as well as the parsed traits: it is applied again after the last option,
    // and the report prints it.
    r.skill = value;
  } else if (a == "--human" && bot::ParseTraits(value, overrides, fault)) {
    // Parsing into `overrides` only proves that the list can be read. The text is what counts, and
    // it is parsed again over the final skill; a second --human replaces the first list as a
    // whole.
    r.traits = value;
  } else if (a == "--csv" && *value) {
    r.csvPath = value;
  } else if (a == "--dump-dir" && *value) {
    options.dumpDir = value;
  } else {
    return false;
  }
  return true;
}

// Reads the command line into `r`: kGoOn, or the exit code of a help or a bad option.
int ReadBotRequest(int argc, char** argv, BotRequest& r) {
  // Both are scratch space for TakeValue: `overrides` is dropped on return, and nothing from it
  // reaches the runs.
  std::string fault;
  bot::HumanTraits overrides;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kBotHelp, stdout);
      return 0;
    }
    // Listing the names apart from their values lets the messages differ: an unknown option, one
    // with nothing after it, and one whose value does not fit.
    const bool valued = a == "--runs" || a == "--seed" || a == "--policy" || a == "--jobs" || a == "--csv" ||
                        a == "--minutes" || a == "--dump-dir" || a == "--skill" || a == "--human";
    if (!valued) {
      std::fprintf(stderr, "gloop bot: unknown option %s\n", a.c_str());
      return Usage();
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "gloop bot: %s needs a value\n", a.c_str());
      return Usage();
    }
    // Steps onto the value, so the loop's own step lands on the next option. The next word is
    // taken as the value even if it begins with dashes.
    const char* value = argv[++i];
    if (!TakeValue(a, value, r, overrides, fault)) {
      std::fprintf(stderr, "gloop bot: bad value for %s: %s\n", a.c_str(), value);
      return Usage();
    }
  }
  // Skill first, then the pairs, wherever they stood. With `--human tap=0.03 --skill novice` the
  // novice traits are set here and the next line changes the tap alone; the other way round would
  // lose the pair. Without --skill this applies "practiced".
  bot::ParseSkill(r.skill, r.options.human);
  if (!r.traits.empty()) bot::ParseTraits(r.traits, r.options.human, fault);
  // Checked last, so a bad option is reported before a missing --runs.
  if (!r.haveRuns) {
    std::fputs("gloop bot: --runs is needed\n", stderr);
    return Usage();
  }
  return kGoOn;
}

// Opens the table's file and checks the dumps' folder before any run: kGoOn, or 1.
int OpenOutputs(const BotRequest& r, std::ofstream& csv) {
  if (!r.csvPath.empty()) {
    // An existing file is emptied here, before the first run, so its old rows are gone even if the
    // runs then fail.
    csv.open(r.csvPath, std::ios::binary | std::ios::trunc);
    if (!csv) {
      std::fprintf(stderr, "gloop bot: cannot write %s\n", r.csvPath.c_str());
      return 1;
    }
  }
  if (!r.options.dumpDir.empty()) {
    // The folder must exist already, since it is not made here. stat follows links, so a link to a
    // folder will do.
    struct stat st {};
    if (stat(r.options.dumpDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "gloop bot: %s is not a folder\n", r.options.dumpDir.c_str());
      return 1;
    }
  }
  return kGoOn;
}

// The table, the human player's traits and the simulation's speed, on the standard output.
void PrintReport(const BotRequest& r, const std::vector<bot::RunResult>& runs, double wall) {
  const bot::BotOptions& options = r.options;
  int64_t frames = 0;
  // Adds up the frames of every run, so the speed below is that of all jobs together: 36000 frames
  // in 2 s of wall time print as 18000 frames/s.
  for (const bot::RunResult& run : runs) frames += run.frames;
  std::fputs(bot::Table(runs, options.policy, options.seed).c_str(), stdout);
  // Traits are printed for the human policy alone. They come from the merged options, so they show
  // the skill's values with the --human pairs already applied.
  if (options.policy == bot::PolicyKind::human) {
    const bot::HumanTraits& h = options.human;
    std::printf("player        %s: react %.2f-%.2f s, tap %.3f s, pull %.2f, aim %.3f, hesitate %.2f, late %.2f",
                r.skill.c_str(), h.reactMin, h.reactMax, h.tap, h.pull, h.aim, h.hesitate, h.late);
    // Zero means the player sees the course, so the blind delay is named only when it is set.
    if (h.blind > 0) std::printf(", blind %.2f s", h.blind);
    std::printf("\n");
  }
  // Timing is the one line that differs from one machine (or one load) to the next.
  std::printf("simulation    %lld frames in %.2f s on %d job%s: %.0f frames/s\n", static_cast<long long>(frames), wall,
              std::min(options.jobs, options.runs), options.jobs > 1 ? "s" : "",
              wall > 0 ? static_cast<double>(frames) / wall : 0.0);
}

}  // namespace

// Returns 0 when the runs were played and all output was written, 1 when a run or a write failed,
// and 2 for bad options. The search for chaos has to come before ReadBotRequest, which would
// refuse the options that belong to the chaos driver alone.
int RunBotCommand(int argc, char** argv) {
  // The chaos player kills and relaunches the game: a driver of its own, with options of its own.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--policy" && std::string(argv[i + 1]) == "chaos")
      return bot::RunChaosCommand(argc, argv);
  BotRequest request;
  // kGoOn is -1 so that it cannot be mistaken for the 0 of --help, which must end the command here
  // without playing anything.
  if (int rc = ReadBotRequest(argc, argv, request); rc != kGoOn) return rc;
  std::ofstream csv;
  if (int rc = OpenOutputs(request, csv); rc != kGoOn) return rc;

  // A steady clock, so a change of the system's time during a long batch cannot bend the measured
  // speed.
  const auto start = std::chrono::steady_clock::now();
  std::vector<bot::RunResult> runs;
  try {
    // Results come back only when the whole batch is done. An exception leaves no table, just its
    // message and exit code 1.
    runs = bot::RunBot(request.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloop bot: %s\n", e.what());
    return 1;
  }
  // Taken before the report, so printing and writing the CSV do not count as simulation time.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PrintReport(request, runs, wall);
  if (csv.is_open()) {
    bot::WriteCsv(csv, runs);
    // Rows may sit in the stream's buffer until the close, so a full disk can show up only here;
    // that is why the stream is tested after closing. The table is already printed by then and
    // survives a failed CSV.
    csv.close();
    if (!csv) {
      std::fprintf(stderr, "gloop bot: cannot write %s\n", request.csvPath.c_str());
      return 1;
    }
  }
  if (!StandardOutputWritten()) {
    std::fprintf(stderr, "gloop bot: cannot write the table to standard output\n");
    return 1;
  }
  return 0;
}

}  // namespace gloop
