// How orvel-scene and each of its commands end on a failure: one line on standard error led
// by the command's name, and the exit code; a wrong command line also says where its help is.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/ExitCodes.h"

namespace orvel::tool {

// Prints "COMMAND: MESSAGE" on standard error and gives `code` back.
inline int FailWith(std::string_view command, int code, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return code;
}

// A wrong command line: the message and where the help is, ending with kExitUsage.
inline int UsageOf(std::string_view command, const std::string& message) {
  return FailWith(command, kExitUsage, message + " (see \"" + std::string(command) + " --help\")");
}

}  // namespace orvel::tool
