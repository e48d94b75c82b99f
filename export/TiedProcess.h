// Programs started by ours (ffmpeg, ffprobe) that never outlive it: the kernel kills them
// (PR_SET_PDEATHSIG) when the thread that started them ends, however it ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "scene/Result.h"

namespace orvel {

// Starts the program at the path `argv[0]` with `in` as its standard input and `out` as
// its standard output (-1: /dev/null; standard error is shared). `ownGroup` puts it in a
// process group of its own, so that a Ctrl+C on the terminal reaches only our program,
// which then ends it. The failure is the system's reason.
Result<pid_t> StartTiedProgram(const std::vector<std::string>& argv, int in, int out,
                               bool ownGroup);

// Waits for `pid` to end (going on after interruptions); its wait status.
Result<int> WaitForProgram(pid_t pid);

// What a short run printed on standard output, and how it ended.
struct ProgramRun {
  int status = 0;         // the wait status
  bool timedOut = false;  // killed after the time allowed
  std::string out;
};
// Runs `argv` with no input, its output collected, killed after `timeoutMs`.
Result<ProgramRun> RunTiedProgram(const std::vector<std::string>& argv, int timeoutMs);

}  // namespace orvel
