// fork and exec with a death signal, and a short run read through a pipe with a deadline.
#include "export/TiedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace orvel {

// Runs other programs as children: one function forks and execs, one reaps, and the third joins
// them with a pipe and a deadline. RunTiedProgram gives the pipe's write end to StartTiedProgram,
// reads the other end until end of file or the deadline, then reaps through WaitForProgram.
// Whoever calls StartTiedProgram directly must reap the pid too, or the ended child stays a
// zombie. A program that cannot be executed still yields a pid; its wait status then shows exit
// code 127.
Result<pid_t> StartTiedProgram(const std::vector<std::string>& argv, int in, int out,
                               bool ownGroup) {
  if (argv.empty()) return Result<pid_t>::Fail(Fault::System(EINVAL));
  // Built before the fork, because allocating in the child is not async-signal-safe; list points
  // into args.
  std::vector<std::string> args = argv;
  std::vector<char*> list;
  for (std::string& a : args) list.push_back(a.data());
  list.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return Result<pid_t>::Fail(Fault::System(errno));
  if (pid == 0) {
    // Only async-signal-safe calls until exec. Dies with the thread that started it; when
    // that has already ended, the program is not started at all.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (ownGroup) ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(in >= 0 ? in : null, STDIN_FILENO);
    ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(list[0], list.data());
    ::_exit(127);
  }
  return pid;
}

Result<int> WaitForProgram(pid_t pid) {
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (r < 0) return Result<int>::Fail(Fault::System(errno));
  return status;
}

Result<ProgramRun> RunTiedProgram(const std::vector<std::string>& argv, int timeoutMs) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return Result<ProgramRun>::Fail(Fault::System(errno));
  // Once this returns, the parent must drop its own write end, or read would never report end of
  // file.
  auto pid = StartTiedProgram(argv, -1, fds[1], false);
  ::close(fds[1]);
  if (!pid) {
    ::close(fds[0]);
    return Result<ProgramRun>::Fail(pid.fault());
  }
  ProgramRun run;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      run.timedOut = true;
      ::kill(pid.value(), SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Output beyond the cap is read and dropped, so that the child does not block on a full pipe.
    // The test precedes the append, so out can reach 65535 + 4096 bytes.
    if (run.out.size() < 65536) run.out.append(buf, size_t(n));
  }
  ::close(fds[0]);
  auto status = WaitForProgram(pid.value());
  if (!status) return Result<ProgramRun>::Fail(status.fault());
  run.status = status.value();
  return run;
}

}  // namespace orvel
