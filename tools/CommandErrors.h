// How orvel-scene and each of its commands end on a failure: one line on standard error led
// by the command's name, and the exit code; a wrong command line also says where its help is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A command's help on standard output: kExitOk, or kExitWrite when it cannot be written.
inline int PrintHelp(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitWrite;
}

// The value after the option at `i`, moving `i` onto it; none when the option ends the line.
inline std::optional<std::string> NextArg(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

}  // namespace orvel::tool
