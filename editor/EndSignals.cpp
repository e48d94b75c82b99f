// The end signals turned into an event of the user-interface thread through a socket pair.
#include "editor/EndSignals.h"

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <utility>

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

}  // namespace

void WriteRecoveryOnCrash() {
  struct sigaction action {};
  action.sa_handler = &OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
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
