#include "app/bot/BotJobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <type_traits>

namespace gloop::bot {

namespace {

static_assert(std::is_trivially_copyable_v<RunResult>, "results cross a pipe as bytes");
// One result is written at once and a pipe never splits a write this small.
static_assert(sizeof(RunResult) <= PIPE_BUF);

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A job's life in its child process: its runs, each result down the pipe; the exit code says
// whether it got through them all.
[[noreturn]] void Job(const BotOptions& options, int job, int fd) {
  int code = 0;
  try {
    for (int32_t run = job; run < options.runs; run += options.jobs) {
      const RunResult r = PlayRun(SetupFor(options, run));
      if (!WriteAll(fd, &r, sizeof r)) throw std::runtime_error("cannot send a result");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloop bot: job %d: %s\n", job, e.what());
    code = 1;
  }
  close(fd);
  // exit, not _exit: the sanitisers' leak check runs at exit, in every job.
  std::exit(code);
}

std::string Status(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

RunSetup SetupFor(const BotOptions& options, int32_t run) {
  RunSetup s;
  s.run = run;
  s.seed = RunSeed(options.seed, run);
  s.policy = options.policy;
  s.human = options.human;
  s.firstLaunch = run == 0;
  s.secondsLimit = options.secondsLimit;
  if (!options.dumpDir.empty()) s.dumpFile = options.dumpDir + "/run-" + std::to_string(run) + ".jsonl";
  return s;
}

std::vector<RunResult> RunBot(const BotOptions& options) {
  std::vector<RunResult> results(static_cast<size_t>(std::max(options.runs, 0)));
  const int jobs = std::min(options.jobs, options.runs);
  if (jobs <= 1) {
    for (int32_t run = 0; run < options.runs; ++run)
      results[static_cast<size_t>(run)] = PlayRun(SetupFor(options, run));
    return results;
  }

  BotOptions shared = options;
  shared.jobs = jobs;
  std::vector<pid_t> pids;
  std::vector<int> fds;
  std::fflush(nullptr);  // nothing buffered may be written twice, by parent and child
  for (int job = 0; job < jobs; ++job) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      close(pipeFds[0]);
      for (int fd : fds) close(fd);
      Job(shared, job, pipeFds[1]);
    }
    close(pipeFds[1]);
    pids.push_back(pid);
    fds.push_back(pipeFds[0]);
  }

  // Read whole results from every job as they come; a job's pipe closes when it is done.
  std::vector<std::string> pending(fds.size());
  std::vector<int> received(fds.size(), 0);
  size_t open = fds.size();
  while (open > 0) {
    std::vector<pollfd> polled;
    std::vector<size_t> which;
    for (size_t j = 0; j < fds.size(); ++j)
      if (fds[j] >= 0) {
        polled.push_back({fds[j], POLLIN, 0});
        which.push_back(j);
      }
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (size_t k = 0; k < polled.size(); ++k) {
      if (!polled[k].revents) continue;
      const size_t j = which[k];
      char buffer[4096];
      const ssize_t n = read(fds[j], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[j]);
        fds[j] = -1;
        --open;
        continue;
      }
      pending[j].append(buffer, static_cast<size_t>(n));
      while (pending[j].size() >= sizeof(RunResult)) {
        RunResult r;
        std::memcpy(&r, pending[j].data(), sizeof r);
        pending[j].erase(0, sizeof r);
        if (r.run >= 0 && r.run < options.runs) results[static_cast<size_t>(r.run)] = r;
        ++received[j];
      }
    }
  }

  std::string failures;
  for (size_t j = 0; j < pids.size(); ++j) {
    int status = 0;
    while (waitpid(pids[j], &status, 0) < 0 && errno == EINTR) {
    }
    const int expected = (options.runs - static_cast<int>(j) + jobs - 1) / jobs;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received[j] != expected)
      failures += "job " + std::to_string(j) + " ended with " + Status(status) + " after " +
                  std::to_string(received[j]) + " of its " + std::to_string(expected) + " runs; ";
  }
  if (!failures.empty()) throw std::runtime_error(failures.substr(0, failures.size() - 2));
  return results;
}

}  // namespace gloop::bot
