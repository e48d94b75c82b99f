// The end signals turned into an event of the user-interface thread through a socket pair.
#include "editor/EndSignals.h"

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <utility>
#include <vector>

#include "scene/RecoveryFile.h"

namespace orvel {
namespace {

int g_pair[2] = {-1, -1};

std::function<void()>& Close() {
  static std::function<void()> close;
  return close;
}

// Only async-signal-safe work here: one byte into the pair.
void OnSignal(int) {
  const char byte = 1;
  const int saved = errno;
  (void)!::write(g_pair[0], &byte, 1);
  errno = saved;
}

// The crash write, then the signal's own end: the handler was reset on entry, and the
// raised signal is delivered as the handler returns (a fault repeats the same way).
void OnCrash(int sig) {
  const int saved = errno;
  WritePreparedRecovery();
  errno = saved;
  ::raise(sig);
}

// A stack of its own for the crash handler, so a stack overflow (which leaves no room on
// the thread's stack) still reaches it. Made once and kept for the life of the program.
void UseCrashStack() {
  static std::vector<char> stack;
  if (!stack.empty()) return;
  const long least = ::sysconf(_SC_MINSIGSTKSZ);
  stack.resize(static_cast<size_t>(std::max(least, 0L)) + 256 * 1024);
  stack_t alt{};
  alt.ss_sp = stack.data();
  alt.ss_size = stack.size();
  if (::sigaltstack(&alt, nullptr) != 0) stack.clear();
}

}  // namespace

void WriteRecoveryOnCrash() {
  UseCrashStack();
  struct sigaction action {};
  action.sa_handler = &OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &action, nullptr);
}

void CloseOnEndSignals(std::function<void()> close) {
  Close() = std::move(close);
  if (g_pair[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0) return;
  auto* notifier =
      new QSocketNotifier(g_pair[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char byte;
    (void)!::read(g_pair[1], &byte, 1);
    if (Close()) Close()();
  });
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace orvel
