// SIGTERM and SIGHUP (a logout, a shutdown, kill) end the editor the way its close box
// does, so nothing of the user's work is lost on the way out.
#pragma once

#include <functional>

namespace orvel {

// From now on either signal calls `close` on the user-interface thread (the signal itself
// only wakes the event loop). A later call replaces `close`.
void CloseOnEndSignals(std::function<void()> close);

// From now on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write the recovery file as it was
// last prepared (async-signal-safe calls only), then end the program with the signal's
// usual status. The handler runs on a stack of its own, so a stack overflow of the calling
// thread (the user-interface thread, where models are read) is caught too.
void WriteRecoveryOnCrash();

}  // namespace orvel
