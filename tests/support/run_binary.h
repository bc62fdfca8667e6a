// Runs the real `kelm` binary as a child process, as a user or a script would, with its memory
// and processor time bounded by resource limits, and keeps what it printed and how it ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELM_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELM_TEST_UNDER_ASAN 1
#endif

extern char** environ;

namespace kelm::testing {

struct ChildLimits {
  // Address space. A sanitizer build reserves terabytes of address space for its shadow memory,
  // so there the resident size is bounded instead, by the sanitizer itself.
  std::size_t memoryMiB = 1024;
  // Processor seconds; past them the kernel stops the child with SIGXCPU.
  unsigned cpuSeconds = 30;
  // A child blocked in a system call uses no processor time, so a hang (such as an open waiting on
  // a FIFO) is ended by an alarm instead. It only turns a hang into a failure; nothing is timed.
  unsigned hangSeconds = 120;
};

// Where the child's standard output goes, and what its environment holds besides this one's.
struct ChildSetup {
  std::string stdoutPath;  // a file (such as /dev/full) to open as standard output; empty: a pipe
  bool stdoutClosed = false;
  std::vector<std::string> environment;  // "NAME=value" set, or "NAME" removed, after the rest
};

struct ChildOutcome {
  int status = -1;  // the exit status, or -1 when a signal ended the child
  int signal = 0;   // the signal that ended it, or 0
  std::string out;
  std::string err;
};

namespace detail {

inline void readBoth(int outFd, int errFd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace detail

// Runs `binary` with `args` on Qt's offscreen platform (unless `setup` says otherwise), standard
// input from /dev/null, in `workingDirectory` when one is given.
inline ChildOutcome runBinary(const std::string& binary, const std::vector<std::string>& args,
                              const ChildLimits& limits = {},
                              const std::string& workingDirectory = {},
                              const ChildSetup& setup = {}) {
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) {
      env.push_back(entry);
    }
  }
  for (const std::string& change : setup.environment) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
#ifdef KELM_TEST_UNDER_ASAN
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                "hard_rss_limit_mb=" + std::to_string(limits.memoryMiB));
#endif
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    if (setup.stdoutClosed) {
      ::close(STDOUT_FILENO);
    } else if (!setup.stdoutPath.empty()) {
      const int file = ::open(setup.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) ::_exit(126);
      ::dup2(file, STDOUT_FILENO);
      if (file != STDOUT_FILENO) ::close(file);
    } else {
      ::dup2(outPipe[1], STDOUT_FILENO);
    }
#ifndef KELM_TEST_UNDER_ASAN
    const rlim_t bytes = static_cast<rlim_t>(limits.memoryMiB) << 20;
    const rlimit memory{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::alarm(limits.hangSeconds);  // survives exec
    ::execve(binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ChildOutcome outcome;
  detail::readBoth(outPipe[0], errPipe[0], outcome.out, outcome.err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

// Starts `args` (the first a path to the program) as a child that runs on while the test watches
// it; the test stops and reaps it. Standard error goes to `errFd`, or, when that is below 0, to a
// new file at `errPath`. The child's pid, or -1 when it cannot be started.
inline pid_t startWatched(const std::vector<std::string>& args, int errFd,
                          const std::string& errPath = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int err = errFd >= 0 ? errFd : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(err, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace kelm::testing
