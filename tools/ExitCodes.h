// Exit codes of orvel-scene, shared by every subcommand (dump, build, render).
#pragma once

namespace orvel::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;  // an input file is missing, unreadable or not valid
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitWrite = 3;     // an output (file or standard output) cannot be written
inline constexpr int kExitNoGL = 4;      // render: no GL context could be made

}  // namespace orvel::tool
